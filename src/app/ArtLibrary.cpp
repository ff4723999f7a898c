#include "app/ArtLibrary.h"

#include <SDL.h>

#include "app/Paintings.h"

namespace turf::app {

SDL_Surface* SurfaceOf(const Canvas& canvas) {
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(canvas.data()),
                                            canvas.width(), canvas.height(), 32, canvas.pitch(),
                                            SDL_PIXELFORMAT_RGBA32);
}

ArtLibrary::~ArtLibrary() {
  for (auto& [name, texture] : textures_) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
  }
}

SDL_Texture* ArtLibrary::Get(std::string_view name) {
  if (auto it = textures_.find(std::string(name)); it != textures_.end()) return it->second;
  SDL_Texture* texture = nullptr;
  if (std::optional<Canvas> canvas = PaintPicture(name)) {
    texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                canvas->width(), canvas->height());
    if (texture != nullptr) {
      SDL_UpdateTexture(texture, nullptr, canvas->data(), canvas->pitch());
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
      ++created_;
    }
  }
  textures_.emplace(std::string(name), texture);
  return texture;
}

}  // namespace turf::app
