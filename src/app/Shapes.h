#pragma once

#include "platform/Geometry.h"

struct SDL_Renderer;

namespace turf::app {

// Filled rectangles in output pixels; rounded ones get a one-pixel soft edge so corners do not
// look jagged on any renderer, the software one included.
void FillRect(SDL_Renderer* renderer, const Rect& pixels, Color color);
void FillRoundedRect(SDL_Renderer* renderer, const Rect& pixels, float radius, Color color);

}  // namespace turf::app
