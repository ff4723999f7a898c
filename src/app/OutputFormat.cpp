/*
 * Chooses a texture format for whatever the renderer draws into at the moment of the call, so the
 * render target must be set as intended beforehand. If the renderer cannot be asked or lists no
 * formats, the output's own format is returned untested, or ARGB8888 when that is unknown.
 */
#include "app/OutputFormat.h"

#include <SDL.h>

namespace turf::app {

std::uint32_t OutputFormat(SDL_Renderer* renderer) {
  Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
  if (SDL_Texture* target = SDL_GetRenderTarget(renderer)) {
    SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr);
  } else if (SDL_Window* window = SDL_RenderGetWindow(renderer)) {
    format = SDL_GetWindowPixelFormat(window);
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.num_texture_formats == 0) {
    return format != SDL_PIXELFORMAT_UNKNOWN ? format : Uint32{SDL_PIXELFORMAT_ARGB8888};
  }
  for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
    if (info.texture_formats[i] == format) return format;
  }
  return info.texture_formats[0];
}

}  // namespace turf::app
