#include "app/Options.h"

#include <charconv>

namespace turf::app {

namespace {

// "450x800": both sides between 64 and 16384 pixels.
bool ParseWindowSize(std::string_view text, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  auto number = [](std::string_view s, int& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= 64 && out <= 16384;
  };
  return number(text.substr(0, x), width) && number(text.substr(x + 1), height);
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string_view>& args) {
  ParsedOptions parsed;
  AppOptions& o = parsed.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        parsed.error = std::string(arg) + " needs a value";
        return false;
      }
      out = std::string(args[++i]);
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--mute") {
      o.mute = true;
    } else if (arg == "--measure") {
      o.measure = true;
    } else if (arg == "--save-dir") {
      if (!value(o.saveDir)) return parsed;
      if (o.saveDir.empty()) parsed.error = "--save-dir needs a folder";
    } else if (arg == "--script") {
      if (!value(o.scriptPath)) return parsed;
      if (o.scriptPath.empty()) parsed.error = "--script needs a file or -";
    } else if (arg == "--write-icon") {
      if (!value(o.writeIcon)) return parsed;
    } else if (arg == "--window") {
      std::string size;
      if (!value(size)) return parsed;
      if (!ParseWindowSize(size, o.windowWidth, o.windowHeight)) {
        parsed.error = "--window takes WIDTHxHEIGHT, each 64 to 16384, such as 450x800";
      }
    } else {
      parsed.error = "unknown option " + std::string(arg);
    }
    if (!parsed.error.empty()) return parsed;
  }
  return parsed;
}

std::string UsageText() {
  return "usage: turf-empire [OPTION]...\n"
         "Plays Turf Empire in a window.\n"
         "\n"
         "  --save-dir DIR    keep save.db in DIR instead of the per-user data folder\n"
         "  --window WxH      window size in pixels (default 450x800)\n"
         "  --fullscreen      fill the screen\n"
         "  --mute            start with the sound switch off (music and effects)\n"
         "  --script FILE     play an automation script (FILE or - for standard input) on a\n"
         "                    virtual clock at 60 frames a second, drawing every frame; adds the\n"
         "                    command `screenshot FILE`; exits with the script's status\n"
         "  --measure         print start-up time, memory and drawing costs as JSON; with\n"
         "                    --script, the script's `measure NAME` commands pick the screens\n"
         "  --write-icon FILE paint the game's icon into a PNG and quit\n"
         "  --version         print the version\n"
         "  --help            print this help\n";
}

}  // namespace turf::app
