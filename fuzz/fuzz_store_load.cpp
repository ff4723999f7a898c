// Opens arbitrary bytes as a save file, the way the game starts on a save it finds, and reads
// everything. Two promises are checked on every input: a file kept aside as damaged holds
// exactly the bytes that were there, and a write the store reports as done is there when the
// save is opened again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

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

[[noreturn]] void Broken(const std::string& what) {
  std::cerr << "fuzz_store_load: " << what << "\n";
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path dir =
      fs::temp_directory_path() / ("turf-fuzz-store-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path save = dir / "save.db";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(save, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  bool wrote = false;
  {
    turf::SaveOpenResult opened = turf::OpenSaveFile(save.string());
    if (!opened.movedAsidePath.empty() && ReadBytes(opened.movedAsidePath) != bytes) {
      Broken("the file kept aside is not the file that was there");
    }
    if (opened.status == turf::SaveOpenResult::Status::Ok) {
      turf::PreferenceStore store(std::move(opened.backend), [](const std::string&) {});
      std::size_t total = 0;
      for (const auto& [key, value] : store.Entries()) {
        total +=
            key.size() +
            (std::holds_alternative<std::string>(value) ? std::get<std::string>(value).size() : 4);
      }
      (void)total;
      wrote = store.SetInt("CurrentMoney", 4242) && store.SetString("MyName", "Fuzz\xC3\xA9");
    }
  }
  if (wrote) {
    turf::SaveOpenResult again = turf::OpenSaveFile(save.string());
    if (again.status != turf::SaveOpenResult::Status::Ok || !again.movedAsidePath.empty()) {
      Broken("a save the game wrote could not be opened again: " + again.message);
    }
    turf::PreferenceStore store(std::move(again.backend), [](const std::string&) {});
    if (store.GetInt("CurrentMoney") != 4242 || store.GetString("MyName") != "Fuzz\xC3\xA9") {
      Broken("a write reported as done is not in the save");
    }
  }
  fs::remove_all(dir);
  return 0;
}
