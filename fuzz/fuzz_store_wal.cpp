// Opens a save with a WAL beside it, both arbitrary bytes, the way the game starts after it
// was killed with sets still in the WAL. The input is a 4-byte little-endian length, that many
// bytes of save file, and the rest for the WAL. Checked on every input: what is kept aside as
// damaged holds exactly the bytes that were there, file and WAL; a save that opens reads the
// same entries when opened again; a write the store reports as done is there at the next open.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/PreferenceStore.h"
#include "platform/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

[[noreturn]] void Broken(const std::string& what) {
  std::cerr << "fuzz_store_wal: " << what << "\n";
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::size_t dbSize = static_cast<std::size_t>(data[0]) | static_cast<std::size_t>(data[1]) << 8 |
                       static_cast<std::size_t>(data[2]) << 16 |
                       static_cast<std::size_t>(data[3]) << 24;
  dbSize = std::min(dbSize, size - 4);
  const std::string db(reinterpret_cast<const char*>(data) + 4, dbSize);
  const std::string wal(reinterpret_cast<const char*>(data) + 4 + dbSize, size - 4 - dbSize);

  const fs::path dir = fs::temp_directory_path() / ("turf-fuzz-wal-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path save = dir / "save.db";
  WriteBytes(save, db);
  WriteBytes(save.string() + "-wal", wal);

  bool wrote = false;
  std::vector<std::pair<std::string, turf::StoredValue>> first;
  {
    turf::SaveOpenResult opened = turf::OpenSaveFile(save.string());
    if (!opened.movedAsidePath.empty()) {
      if (ReadBytes(opened.movedAsidePath) != db) Broken("the file kept aside is not the file");
      const fs::path keptWal = opened.movedAsidePath + "-wal";
      if (fs::exists(keptWal) && ReadBytes(keptWal) != wal) {
        Broken("the WAL kept aside is not the WAL that was there");
      }
    }
    if (opened.status == turf::SaveOpenResult::Status::Ok) {
      turf::PreferenceStore store(std::move(opened.backend), [](const std::string&) {});
      first = store.Entries();
      store.BeginBatch();  // one action, as a frame makes it
      store.SetInt("CurrentMoney", 4242);
      store.SetString("MyName", "Wal\xC3\xA9");
      wrote = store.EndBatch();
    }
  }
  if (wrote) {
    turf::SaveOpenResult again = turf::OpenSaveFile(save.string());
    if (again.status != turf::SaveOpenResult::Status::Ok || !again.movedAsidePath.empty()) {
      Broken("a save the game wrote could not be opened again: " + again.message);
    }
    turf::PreferenceStore store(std::move(again.backend), [](const std::string&) {});
    if (store.GetInt("CurrentMoney") != 4242 || store.GetString("MyName") != "Wal\xC3\xA9") {
      Broken("a write reported as done is not in the save");
    }
    // Everything else read at the first open is there as it was.
    for (const auto& [key, value] : first) {
      if (key == "CurrentMoney" || key == "MyName") continue;
      bool found = false;
      for (const auto& [k, v] : store.Entries()) found = found || (k == key && v == value);
      if (!found) Broken("the entry \"" + key + "\" read at the first open is gone");
    }
  }
  fs::remove_all(dir);
  return 0;
}
