#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace turf::bench {

// A fresh directory per benchmark under $TURF_BENCH_DIR (default: the system temp directory),
// so a run can be pointed at the disk the game's saves will live on; removed afterwards.
class ScratchDir {
 public:
  // `prefix` names the directory ("<prefix>-XXXXXX"), so a left-over one says whose it was.
  explicit ScratchDir(std::string_view prefix) {
    const char* env = std::getenv("TURF_BENCH_DIR");
    const std::filesystem::path root =
        env != nullptr ? std::filesystem::path(env) : std::filesystem::temp_directory_path();
    std::string pattern = (root / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::string File(std::string_view name) const { return (path_ / name).string(); }
  // A save file name not used before in this directory.
  std::string NextSave() { return File("save-" + std::to_string(next_++) + ".db"); }

 private:
  std::filesystem::path path_;
  int next_ = 0;
};

}  // namespace turf::bench
