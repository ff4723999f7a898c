#include "app/PlayLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Display.h"
#include "app/InputRouter.h"
#include "app/SaveNotice.h"
#include "app/SoundPlayer.h"
#include "app/WindowPause.h"
#include "feedback/FrameFeedback.h"
#include "feedback/FrameStep.h"
#include "platform/DrawnFrame.h"
#include "platform/FrameClock.h"
#include "scenes/GameSession.h"

namespace turf::app {

namespace {

// Without a display refresh to wait for, frames are paced to about this rate.
constexpr double kFallbackFrame = 1.0 / 60.0;
// A sleep longer than SDL's timeout can hold is cut to this (about 24 days).
constexpr double kLongestSleep = 2.0e6;

// The software renderer may report vsync yet never wait for the display, which would spin a
// core at full speed; only a hardware renderer's word is taken.
bool WaitsForRefresh(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 &&
         (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
}

}  // namespace

void Play(GameSession& session, Display& display, SoundPlayer* sound,
          render::SettingsStore& settings, bool startMuted, SaveNotice* notice) {
  Engine& engine = session.engine();
  InputRouter input(engine, display);
  render::FrameStep step(settings, startMuted);
  const bool vsync = WaitsForRefresh(display.renderer());
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  FrameClock clock;
  bool running = true;
  bool still = false;     // the last frame put nothing new on the window
  double nextWake = 0.0;  // when the last frame's game has something to do on its own
  // Every event goes to the display and the input; hiding the window stops the game's clock.
  auto handle = [&](const SDL_Event& event) {
    display.Notice(event);
    if (const std::optional<bool> hides = HidesGame(event)) clock.SetPaused(*hides);
    if (!input.Handle(event)) running = false;
  };
  while (running) {
    SDL_Event event;
    bool hadEvent = false;
    if (clock.paused()) {
      // Hidden: nothing to show and no time passes, so wait for the window to come back.
      if (SDL_WaitEvent(&event) != 0) handle(event);
      hadEvent = true;
    } else if (still) {
      // Sleep until input arrives or something is due, however far that is.
      double untilWake = nextWake - engine.gameTime();
      if (notice != nullptr) untilWake = std::min(untilWake, notice->goesAt() - engine.gameTime());
      int woke = 0;
      if (untilWake == std::numeric_limits<double>::infinity()) {
        woke = SDL_WaitEvent(&event);
      } else {
        const double slept = std::clamp(untilWake, 0.0, kLongestSleep);
        // The game has slept that long by plan: only a stall beyond it is cut.
        clock.Slept(slept);
        const int ms = static_cast<int>(std::ceil(slept * 1000.0));
        woke = ms > 0 ? SDL_WaitEventTimeout(&event, ms) : 0;
      }
      if (woke != 0) {
        hadEvent = true;
        handle(event);
      }
    }
    while (running && SDL_PollEvent(&event) != 0) {
      hadEvent = true;
      handle(event);
    }
    if (!running) break;
    if (clock.paused()) continue;
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = clock.Step(static_cast<double>(now) / frequency);
    display.FitEngine(engine);  // the window may have been resized
    render::FrameResult& result = step.Run(engine, dt, input.pointer());
    input.SyncTextInput();
    if (sound != nullptr) {
      sound->SetMuted(result.muted);
      sound->Sync(result.music, result.sounds);
    }
    nextWake = result.nextWake;
    if (notice != nullptr) {
      notice->Update(session.store(), engine.gameTime());
      notice->AppendTo(result.frame.items);
    }
    input.focus().AppendRing(engine, result.frame.items);
    const bool drew = display.ShowIfChanged(result.frame);
    if (drew) display.Present();
    still = !drew && !hadEvent;
    if (drew && !vsync) {
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
      if (spent < kFallbackFrame) {
        SDL_Delay(static_cast<Uint32>((kFallbackFrame - spent) * 1000.0));
      }
    } else if (!drew && !still) {
      SDL_Delay(1);  // input that changed nothing on screen: no need to spin for it
    }
  }
}

}  // namespace turf::app
