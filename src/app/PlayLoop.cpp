#include "app/PlayLoop.h"

#include <SDL.h>

#include <algorithm>

#include "app/Display.h"
#include "app/InputRouter.h"
#include "app/MusicPlayer.h"
#include "scenes/GameSession.h"

namespace turf::app {

namespace {

// A long stall (a dragged window, a suspended laptop) must not leap the game ahead.
constexpr double kLongestFrame = 1.0 / 3.0;
// Without a display refresh to wait for, frames are paced to about this rate.
constexpr double kFallbackFrame = 1.0 / 60.0;

// The software renderer may report vsync yet never wait for the display, which would spin a
// core at full speed; only a hardware renderer's word is taken.
bool WaitsForRefresh(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 &&
         (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
}

}  // namespace

void Play(GameSession& session, Display& display, MusicPlayer* music) {
  Engine& engine = session.engine();
  InputRouter input(engine, display);
  const bool vsync = WaitsForRefresh(display.renderer());
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  bool running = true;
  while (running) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      display.Notice(event);
      if (!input.Handle(event)) running = false;
    }
    if (!running) break;
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = std::min(static_cast<double>(now - last) / frequency, kLongestFrame);
    last = now;
    engine.RunFrame(dt);
    input.SyncTextInput();
    if (music != nullptr) music->Sync(engine);
    display.Draw(engine, input.pointer());
    display.Present();
    if (!vsync) {
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
      if (spent < kFallbackFrame) {
        SDL_Delay(static_cast<Uint32>((kFallbackFrame - spent) * 1000.0));
      }
    }
  }
}

}  // namespace turf::app
