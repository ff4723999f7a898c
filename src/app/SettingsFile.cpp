/*
 * Reads the mute choice once at construction and rewrites the file on each change. An empty folder
 * leaves the path empty, which turns both reading and writing off.
 */
#include "app/SettingsFile.h"

#include <cstdio>
#include <fstream>
#include <string_view>

namespace turf::app {

namespace {
constexpr std::string_view kMuted = "muted=";
}

SettingsFile::SettingsFile(std::string folder) {
  if (folder.empty()) return;
  path_ = std::move(folder) + "/settings.txt";
  std::ifstream in(path_);
  std::string line;
  while (std::getline(in, line)) {
    if (std::string_view(line).substr(0, kMuted.size()) == kMuted) {
      // Only the exact value `1` mutes, and the last such line wins.
      muted_ = std::string_view(line).substr(kMuted.size()) == "1";
    }
  }
}

void SettingsFile::SetMuted(bool muted) {
  muted_ = muted;
  Write();
}

void SettingsFile::Write() const {
  if (path_.empty()) return;
  // Written aside and renamed over, so a game killed while writing keeps the old settings.
  const std::string aside = path_ + ".new";
  {
    std::ofstream out(aside, std::ios::trunc);
    out << kMuted << (muted_ ? "1" : "0") << "\n";
    // A failed write, on a full disk say, returns before the rename, so the old file stays.
    if (!out.flush()) return;
  }
  std::rename(aside.c_str(), path_.c_str());
}

}  // namespace turf::app
