#pragma once

#include <SDL_rect.h>

struct SDL_Surface;

namespace turf::app {

// Into `parts`, the boxes of a rendered text's surface that hold any ink (a pixel not fully
// transparent): one per run of inked columns, each as tall as its own ink, at most `most` (the runs
// nearest each other joined first). Returns how many; 0 for a surface with no ink at all. A surface
// it cannot read gives one box, the whole surface.
int InkedParts(SDL_Surface& surface, SDL_Rect* parts, int most);

}  // namespace turf::app
