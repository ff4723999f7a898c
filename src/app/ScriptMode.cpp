#include "app/ScriptMode.h"

#include <SDL.h>

#include <iostream>
#include <istream>
#include <ostream>
#include <string>

#include "app/Display.h"
#include "app/Measurer.h"
#include "app/SaveNotice.h"
#include "app/SettingsFile.h"
#include "app/SoundPlayer.h"
#include "feedback/FrameStep.h"
#include "scenes/GameSession.h"
#include "tools/script/ScriptRunner.h"

namespace turf::app {

int RunScript(ScriptHost& host, std::istream& in, std::ostream& out) {
  ScriptRunner runner(host.session, out, 60.0);
  Engine& engine = host.session.engine();
  const Pointer nowhere;  // scripts press through the runner; no hover looks
  bool closed = false;
  bool firstFrame = true;

  // The feedback plays on the script's clock, so a screenshot shows it as a player would see
  // it at that moment.
  SettingsFile forTheRun("");
  render::FrameStep step(host.settings != nullptr ? *host.settings : forTheRun, host.startMuted);

  // The window's frame, not the runner's: a taller window plays on a taller frame.
  host.display.FitEngine(engine);

  // The frame with the feedback's items and the save's notice over them, as the window shows it.
  auto show = [&](render::FrameResult& result) {
    if (host.notice != nullptr) {
      host.notice->Update(host.session.store(), engine.gameTime());
      host.notice->AppendTo(result.frame.items);
    }
    host.display.Show(result.frame);
  };

  runner.SetFrameHook([&] {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_QUIT) closed = true;
      host.display.Notice(event);
    }
    host.display.FitEngine(engine);
    // The frame's measured cost takes its answer and description with its drawing.
    if (host.measurer != nullptr) host.measurer->BeforeDraw();
    render::FrameResult& result = step.After(engine, nowhere);
    show(result);
    host.display.Present();
    if (host.measurer != nullptr) host.measurer->AfterPresent();
    if (firstFrame) {
      firstFrame = false;
      if (host.measurer != nullptr) host.measurer->FirstFramePresented();
      std::string why;
      if (host.sound != nullptr && !host.sound->OpenDevice(why)) {
        std::cerr << "turf-empire: " << why << "\n";
        host.sound = nullptr;
      }
    }
    if (host.sound != nullptr) {
      host.sound->SetMuted(result.muted);
      host.sound->Sync(result.music, result.sounds);
    }
  });

  runner.SetExtraCommand([&](std::string_view command, std::string_view rest,
                             nlohmann::json& reply) {
    if (command == "screenshot") {
      if (rest.empty()) {
        reply = {{"error", "screenshot takes a file name"}};
        return true;
      }
      const std::string path(rest);
      // Drawn again from the same state, so the picture is the frame the window shows.
      show(step.Describe(engine, nowhere));
      std::string error;
      if (!host.display.Screenshot(path, error)) {
        reply = {{"error", error}};
      } else {
        const render::Viewport view = host.display.CurrentViewport();
        reply = {{"screenshot", path}, {"width", view.pixelWidth}, {"height", view.pixelHeight}};
      }
      host.display.Present();
      return true;
    }
    if (command == "measure" && host.measurer != nullptr) {
      if (rest.empty()) {
        reply = {{"error", "measure takes a screen name"}};
        return true;
      }
      host.measurer->MeasureScreen(std::string(rest), engine);
      reply = {{"measured", std::string(rest)}};
      return true;
    }
    return false;
  });

  int errors = 0;
  int number = 0;
  std::string line;
  while (!closed && std::getline(in, line)) {
    ++number;
    if (!runner.RunLine(line, number)) ++errors;
  }
  out.flush();
  return errors == 0 && !closed ? 0 : 1;
}

}  // namespace turf::app
