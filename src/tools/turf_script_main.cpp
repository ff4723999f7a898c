// turf-script: plays the game headless on a virtual clock, driven by a script of commands,
// and answers in JSON lines. See the README for the commands.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/PreferenceStore.h"
#include "platform/SqliteStore.h"
#include "scenes/GameSession.h"
#include "tools/script/ScriptRunner.h"

namespace {

void Usage(std::ostream& out) {
  out << "usage: turf-script [--store FILE] [--seed N] [--fps N] [SCRIPT]\n"
         "Runs the game headless; commands come from SCRIPT or standard input.\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::string storePath;
  std::string scriptPath;
  std::uint32_t seed = 1;
  double fps = 60.0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto next = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::cerr << "turf-script: " << arg << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--store") {
      storePath = next();
    } else if (arg == "--seed") {
      seed = static_cast<std::uint32_t>(std::strtoul(next(), nullptr, 10));
    } else if (arg == "--fps") {
      fps = std::strtod(next(), nullptr);
      if (!(fps > 0 && fps <= 10000)) {
        std::cerr << "turf-script: --fps takes a rate between 0 and 10000\n";
        return 2;
      }
    } else if (arg == "--help" || arg == "-h") {
      Usage(std::cout);
      return 0;
    } else if (!arg.empty() && arg.front() == '-' && arg != "-") {
      Usage(std::cerr);
      return 2;
    } else {
      scriptPath = std::string(arg);
    }
  }

  std::unique_ptr<turf::StoreBackend> backend;
  if (!storePath.empty()) {
    turf::SaveOpenResult opened = turf::OpenSaveFile(storePath);
    if (!opened.message.empty()) std::cerr << "turf-script: " << opened.message << "\n";
    if (opened.status != turf::SaveOpenResult::Status::Ok) return 3;
    backend = std::move(opened.backend);
  }
  turf::GameSession session(std::make_unique<turf::PreferenceStore>(std::move(backend)), seed);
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
  return errors == 0 ? 0 : 1;
}
