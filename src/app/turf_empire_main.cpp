// turf-empire: the game in a window. See --help for the options.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Display.h"
#include "app/IconFile.h"
#include "app/Measurer.h"
#include "app/Options.h"
#include "app/PlayLoop.h"
#include "app/SaveLocation.h"
#include "app/SaveNotice.h"
#include "app/ScriptMode.h"
#include "app/SettingsFile.h"
#include "app/SoundPlayer.h"
#include "platform/PreferenceStore.h"
#include "scenes/GameSession.h"

namespace {

using turf::app::AppOptions;

constexpr int kUsageError = 2;
constexpr int kSaveUnavailable = 3;
constexpr int kNoDisplay = 4;

// Only a real screen can show a message box; offscreen and dummy drivers cannot.
void ShowErrorBox(const std::string& message) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver != nullptr ? driver : "";
  if (name != "offscreen" && name != "dummy") {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Turf Empire", message.c_str(), nullptr);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The save file, or a reason to stop: a save another copy of the game holds is left alone.
// A save the game must play without (no backend, `failure` 0) gives `notKept` the reason the
// window shows for the whole run.
std::unique_ptr<turf::StoreBackend> OpenSave(const AppOptions& options, int& failure,
                                             std::string& notKept) {
  std::string error;
  const std::string folder = turf::app::SaveFolder(options.saveDir, error);
  if (folder.empty()) {
    std::cerr << "turf-empire: " << error << "\n";
    failure = kSaveUnavailable;
    return nullptr;
  }
  turf::SaveOpenResult opened = turf::app::OpenGameSave(folder);
  using Status = turf::SaveOpenResult::Status;
  if (opened.status == Status::Locked) {
    const std::string message = "Turf Empire is already running with the save in " + folder +
                                ". Close the other copy first; its save has not been touched.";
    std::cerr << "turf-empire: " << message << "\n";
    ShowErrorBox(message);
    failure = kSaveUnavailable;
    return nullptr;
  }
  if (!opened.message.empty()) std::cerr << "turf-empire: " << opened.message << "\n";
  if (opened.status == Status::InMemory) {
    notKept = "Progress is not kept: the save cannot be read whole.";
    return nullptr;
  }
  if (opened.status != Status::Ok) {
    ShowErrorBox("Turf Empire cannot open its save: " + opened.message);
    failure = kSaveUnavailable;
    return nullptr;
  }
  return std::move(opened.backend);
}

std::uint32_t ClockSeed() {
  return static_cast<std::uint32_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = turf::app::Measurer::Clock::now();
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const turf::app::ParsedOptions parsed = turf::app::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "turf-empire: " << parsed.error << "\n" << turf::app::UsageText();
    return kUsageError;
  }
  const AppOptions& options = parsed.options;
  if (options.help) {
    std::cout << turf::app::UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << "turf-empire " << TURF_VERSION << "\n";
    return 0;
  }
  if (!options.writeIcon.empty()) {
    std::string error;
    if (!turf::app::WriteIcon(options.writeIcon, error)) {
      std::cerr << "turf-empire: " << error << "\n";
      return 1;
    }
    return 0;
  }

  // The theme and the effects are synthesised while the window opens. Muted, the game still
  // makes them, so the sound switch can bring them back; only a muted measurement goes without.
  std::unique_ptr<turf::app::SoundPlayer> sound;
  if (!(options.mute && options.measure)) {
    sound = std::make_unique<turf::app::SoundPlayer>();
    sound->StartSynthesis();
  }

  // Measuring plays on a store in memory: a run of the measuring mode never touches a save.
  std::unique_ptr<turf::StoreBackend> backend;
  std::string notKept;
  if (!options.measure) {
    int failure = 0;
    backend = OpenSave(options, failure, notKept);
    if (failure != 0) return failure;
  }
  turf::app::SaveNotice notice(notKept);
  // The program's own settings (the sound switch) beside the save; for the run only when
  // measuring.
  std::string settingsFolder;
  if (!options.measure) {
    std::string ignored;
    settingsFolder = turf::app::SaveFolder(options.saveDir, ignored);
  }
  turf::app::SettingsFile settings(settingsFolder);
  settings.SetReducedMotion(options.reducedMotion);

  // The script is read a line at a time while it plays, so a tool can drive the program
  // through a pipe, answer by answer, as it drives turf-script.
  std::ifstream scriptFile;
  std::istream* script = nullptr;
  if (options.scriptPath == "-") {
    script = &std::cin;
  } else if (!options.scriptPath.empty()) {
    scriptFile.open(options.scriptPath);
    if (!scriptFile) {
      std::cerr << "turf-empire: cannot read " << options.scriptPath << "\n";
      return kUsageError;
    }
    script = &scriptFile;
  }

  turf::app::Display display;
  std::string error;
  // Scripts and measurements run as fast as they can: no waiting for the display's refresh.
  const bool paced = options.scriptPath.empty() && !options.measure;
  if (!display.Open({options.windowWidth, options.windowHeight, options.fullscreen, paced},
                    error)) {
    std::cerr << "turf-empire: " << error << "\n";
    return kNoDisplay;
  }
  turf::app::Measurer measurer(display, started);
  measurer.WindowOpened();

  auto store = std::make_unique<turf::PreferenceStore>(
      std::move(backend), [&notice](const std::string& e) { notice.Failed(e); });
  // Scripts play with the headless runner's fixed seed, so both give the same game.
  const std::uint32_t seed = options.scriptPath.empty() ? ClockSeed() : 1;
  turf::GameSession session(std::move(store), seed);

  if (!options.scriptPath.empty() || options.measure) {
    std::istringstream tour{std::string(turf::app::kMeasureTour)};
    turf::app::ScriptHost host{session,   display,      sound.get(),
                               &settings, options.mute, options.measure ? &measurer : nullptr,
                               &notice};
    // When measuring, the report alone goes to standard output.
    const int status = turf::app::RunScript(host, script != nullptr ? *script : tour,
                                            options.measure ? std::cerr : std::cout);
    if (options.measure) std::cout << measurer.Report().dump(2) << "\n";
    return status;
  }

  display.Draw(session.engine(), turf::Pointer{});
  display.Present();
  std::string why;
  if (sound != nullptr && !sound->OpenDevice(why)) {
    std::cerr << "turf-empire: " << why << "\n";
    sound.reset();
  }
  turf::app::Play(session, display, sound.get(), settings, options.mute, &notice);
  return 0;
}
