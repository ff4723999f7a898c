// turf-script: plays the game headless on a virtual clock, driven by a script of commands,
// and answers in JSON lines. See the README for the commands.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "scenes/GameSession.h"
#include "tools/script/CommandLine.h"
#include "tools/script/ScriptRunner.h"
#include "tools/script/ToolStore.h"

namespace {

void Usage(std::ostream& out) {
  out << "usage: turf-script [--store FILE] [--seed N] [--fps N] [--frame WxH] [SCRIPT]\n"
         "Runs the game headless; commands come from SCRIPT or standard input.\n"
         "--frame plays on the frame of a WxH screen (720x1560: a 19.5:9 phone); by default\n"
         "720x1280, the frame the coordinates of tap and dump are laid out on.\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::string storePath;
  std::string scriptPath;
  std::uint32_t seed = 1;
  double fps = 60.0;
  float frameHeight = turf::kReferenceHeight;
  bool help = false;
  turf::cli::CommandLine options;
  options.Flag("--help", help, true)
      .Flag("-h", help, true)
      .Text("--store", storePath)
      .Value("--seed",
             [&seed](std::string_view value) {
               seed = static_cast<std::uint32_t>(
                   std::strtoul(std::string(value).c_str(), nullptr, 10));
               // An empty answer means the value was taken; the two handlers below answer with
               // their complaint instead.
               return std::string();
             })
      .Value("--fps",
             [&fps](std::string_view value) {
               fps = std::strtod(std::string(value).c_str(), nullptr);
               // strtod reads 0 from text with no number in it, so this range check refuses `--fps
               // abc` as well as 0 and negative rates; 10000 itself passes.
               return fps > 0 && fps <= 10000
                          ? std::string()
                          : std::string("--fps takes a rate between 0 and 10000");
             })
      .Value("--frame",
             [&frameHeight](std::string_view value) {
               const std::optional<float> height = turf::ScriptRunner::FrameHeightFor(value);
               // A shape that cannot be read leaves the reference height in place and is reported
               // below.
               if (height) frameHeight = *height;
               return height ? std::string()
                             : std::string("--frame takes a screen's shape as WxH (720x1560)");
             })
      .Operand(scriptPath);
  // Settled before the save or the script is opened: a status here ends the program, none lets it
  // go on.
  if (const auto status = turf::cli::ToolExit(options.Parse(turf::cli::Arguments(argc, argv)), help,
                                              "turf-script", &Usage)) {
    return *status;
  }

  std::optional<std::unique_ptr<turf::StoreBackend>> backend =
      turf::cli::OpenToolStore(storePath, "turf-script");
  // Two kinds of empty: no optional means the save cannot be used, while an optional holding a
  // null pointer stands for the in-memory store and play goes on.
  if (!backend) return 3;
  turf::GameSession session(std::make_unique<turf::PreferenceStore>(std::move(*backend)), seed);
  // Set before the runner reads its first line, so that every command plays on the asked frame.
  session.engine().SetFrameHeight(frameHeight);
  turf::ScriptRunner runner(session, std::cout, fps);

  int errors = 0;
  if (scriptPath.empty() || scriptPath == "-") {
    errors = runner.RunStream(std::cin);
  } else {
    std::ifstream in(scriptPath);
    if (!in) {
      std::cerr << "turf-script: cannot read " << scriptPath << "\n";
      return 2;
    }
    errors = runner.RunStream(in);
  }
  std::cout.flush();
  // The number of errors is not itself the status: a POSIX exit status keeps only its low 8 bits,
  // so 256 failed lines would look like success.
  return errors == 0 ? 0 : 1;
}
