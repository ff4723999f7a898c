/*
 * Sorts SDL's application and window events into those that hide the game, those that bring it
 * back and the rest. It keeps no state, so the caller has to remember the last answer.
 */
#include "app/WindowPause.h"

namespace turf::app {

std::optional<bool> HidesGame(const SDL_Event& event) {
  switch (event.type) {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      return true;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      return false;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          return false;
        default:
          // Not false: moving or resizing must not wake a hidden game.
          return std::nullopt;
      }
    default:
      return std::nullopt;
  }
}

}  // namespace turf::app
