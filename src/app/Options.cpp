/*
 * Turns the command line into AppOptions by tying each option to a field or to a checking function
 * and letting cli::CommandLine do the parsing. A check answers with an empty string to accept a
 * value and with a message to refuse it, and the parser's error is returned beside the options.
 * The usage text is written by hand, so an option or a default that changes must be changed there
 * too.
 */
#include "app/Options.h"

#include <charconv>
#include <string>

#include "tools/script/CommandLine.h"

namespace turf::app {

namespace {

// "450x800": both sides between 64 and 16384 pixels.
bool ParseWindowSize(std::string_view text, int& width, int& height) {
  // The text is split at the first x: "450x800" gives "450" and "800". A second x stays in the
  // height and makes it fail.
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  auto number = [](std::string_view s, int& out) {
    // The whole piece must be a number, so "800 " is refused for its trailing space and an empty
    // side for having no digits. A number too big for an int comes back as an error. `out` is
    // written before the range is tested, so the sizes count only when the result is true.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= 64 && out <= 16384;
  };
  return number(text.substr(0, x), width) && number(text.substr(x + 1), height);
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string_view>& args) {
  ParsedOptions parsed;
  AppOptions& o = parsed.options;
  // A value the option cannot do without: what to say when it is empty.
  auto required = [](std::string& target, std::string_view whenEmpty) {
    // The returned check holds a reference to its target and a view of its message. Both must
    // outlive the parsing: the targets are fields of `parsed`, and the messages are string
    // literals.
    return [&target, whenEmpty](std::string_view value) {
      target = std::string(value);
      return target.empty() ? std::string(whenEmpty) : std::string();
    };
  };
  cli::CommandLine options;
  options.Flag("--help", o.help)
      .Flag("-h", o.help)
      .Flag("--version", o.version)
      .Flag("--fullscreen", o.fullscreen)
      .Flag("--mute", o.mute)
      .Flag("--reduced-motion", o.reducedMotion)
      .Flag("--measure", o.measure)
      .Value("--save-dir", required(o.saveDir, "--save-dir needs a folder"))
      .Value("--script", required(o.scriptPath, "--script needs a file or -"))
      .Text("--write-icon", o.writeIcon)
      .Value("--window", [&o](std::string_view size) {
        // The conditional picks the answer the parser expects: nothing when both sides pass, else
        // the message for the player.
        return ParseWindowSize(size, o.windowWidth, o.windowHeight)
                   ? std::string()
                   : std::string("--window takes WIDTHxHEIGHT, each 64 to 16384, such as 450x800");
      });
  parsed.error = options.Parse(args).error;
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
         "  --reduced-motion  answer taps with still feedback: nothing rises, shakes or pulses\n"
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
