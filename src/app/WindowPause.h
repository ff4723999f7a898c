#pragma once

#include <SDL.h>

#include <optional>

namespace turf::app {

// Whether an event hides the game from its player (true: a minimised or hidden window, a phone
// app sent to the background) or brings it back (false); nothing for any other event. While
// hidden the game's clock stands still.
std::optional<bool> HidesGame(const SDL_Event& event);

}  // namespace turf::app
