/*
 * Paints the icon in memory, wraps its pixels in a surface without copying them and saves that as
 * a PNG, so the canvas has to outlive the surface.
 */
#include "app/IconFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include "app/ArtLibrary.h"
#include "art/PaintingRecipes.h"

namespace turf::app {

bool WriteIcon(const std::string& path, std::string& error) {
  const render::Canvas icon = render::recipes::Icon(256);
  SDL_Surface* surface = SurfaceOf(icon);
  if (surface == nullptr) {
    error = SDL_GetError();
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) error = "cannot write " + path + ": " + IMG_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace turf::app
