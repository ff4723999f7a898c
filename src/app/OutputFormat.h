#pragma once

#include <cstdint>

struct SDL_Renderer;

namespace turf::app {

// The pixel format of what the renderer draws into now (a target texture, else the window),
// when the renderer can make textures of it; else its own first choice. Textures made in it
// are copied onto that output without any conversion.
std::uint32_t OutputFormat(SDL_Renderer* renderer);

}  // namespace turf::app
