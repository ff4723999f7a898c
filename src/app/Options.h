#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace turf::app {

// What the command line asks of the desktop program.
struct AppOptions {
  bool help = false;
  bool version = false;
  bool fullscreen = false;
  bool mute = false;
  bool reducedMotion = false;
  bool measure = false;
  int windowWidth = 450;
  int windowHeight = 800;
  std::string saveDir;     // empty: the platform's per-user data folder
  std::string scriptPath;  // "-" reads standard input
  std::string writeIcon;   // paint the icon to this PNG and quit
};

struct ParsedOptions {
  AppOptions options;
  std::string error;  // empty when the command line was understood
};

ParsedOptions ParseOptions(const std::vector<std::string_view>& args);
std::string UsageText();

}  // namespace turf::app
