/*
 * Paints pictures into SDL textures on first request and keeps them by name, together with a few
 * copies already scaled to an output size. Lookups go through Find; for opaque pictures Fitted
 * goes on to MakeCopy and stamps each copy with its last use. The library owns all these textures,
 * so it must be destroyed while the renderer still exists.
 */
#include "app/ArtLibrary.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app/OutputFormat.h"
#include "art/Paintings.h"
#include "render/ElementLayout.h"

namespace turf::app {

namespace {

// Alpha is the fourth byte of each RGBA32 pixel, so the scan starts at byte 3 and steps by 4; a
// single 254 makes the answer false.
bool NoTransparency(const render::Canvas& canvas) {
  const std::uint8_t* p = canvas.data();
  const std::size_t bytes =
      static_cast<std::size_t>(canvas.pitch()) * static_cast<std::size_t>(canvas.height());
  for (std::size_t i = 3; i < bytes; i += 4) {
    if (p[i] != 255) return false;
  }
  return true;
}

}  // namespace

// Each of the four values is rounded to the nearest whole pixel on its own, so a part 12.6 wide
// becomes 13.
SDL_Rect SourceOf(SDL_Texture* painted, const Rect& at) {
  int w = 0, h = 0;
  SDL_QueryTexture(painted, nullptr, nullptr, &w, &h);
  const Rect part = render::PictureSource(static_cast<float>(w), static_cast<float>(h), at);
  return SDL_Rect{static_cast<int>(std::lrint(part.x)), static_cast<int>(std::lrint(part.y)),
                  static_cast<int>(std::lrint(part.w)), static_cast<int>(std::lrint(part.h))};
}

SDL_Surface* SurfaceOf(const render::Canvas& canvas) {
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(canvas.data()),
                                            canvas.width(), canvas.height(), 32, canvas.pitch(),
                                            SDL_PIXELFORMAT_RGBA32);
}

ArtLibrary::~ArtLibrary() {
  ForgetFitted();
  for (auto& [name, painted] : textures_) {
    if (painted.texture != nullptr) SDL_DestroyTexture(painted.texture);
  }
}

const ArtLibrary::Painted& ArtLibrary::Find(std::string_view name) {
  if (auto it = textures_.find(std::string(name)); it != textures_.end()) return it->second;
  Painted painted;
  if (std::optional<render::Canvas> canvas = render::PaintPicture(name)) {
    painted.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                        canvas->width(), canvas->height());
    if (painted.texture != nullptr) {
      SDL_UpdateTexture(painted.texture, nullptr, canvas->data(), canvas->pitch());
      SDL_SetTextureBlendMode(painted.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(painted.texture, SDL_ScaleModeLinear);
      painted.opaque = NoTransparency(*canvas);
      ++created_;
    }
  }
  // A failure is stored too, as a null texture, so the same name is not painted again on the next
  // request. Later insertions leave references into this map valid, so callers may hold the
  // result.
  return textures_.emplace(std::string(name), painted).first->second;
}

SDL_Texture* ArtLibrary::Get(std::string_view name) {
  return Find(name).texture;
}

bool ArtLibrary::Opaque(std::string_view name) {
  const Painted& painted = Find(name);
  return painted.texture != nullptr && painted.opaque;
}

SDL_Texture* ArtLibrary::Fitted(std::string_view name, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  const Painted& painted = Find(name);
  if (painted.texture == nullptr || !painted.opaque) return nullptr;
  ++uses_;
  for (Copy& copy : fitted_) {
    if (copy.width == width && copy.height == height && copy.name == name) {
      copy.lastUse = uses_;
      return copy.texture;
    }
  }
  SDL_Texture* texture = MakeCopy(
      painted.texture,
      SourceOf(painted.texture, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}),
      width, height);
  if (texture == nullptr) return nullptr;
  // The new copy exists by now, so a failed MakeCopy evicts nothing. With copies last used at 3,
  // 7, 5 and 9, the one at 3 goes, and pointers to it handed out earlier are dead.
  if (fitted_.size() >= kMaxFitted) {
    auto oldest =
        std::min_element(fitted_.begin(), fitted_.end(),
                         [](const Copy& a, const Copy& b) { return a.lastUse < b.lastUse; });
    SDL_DestroyTexture(oldest->texture);
    fitted_.erase(oldest);
  }
  fitted_.push_back(Copy{std::string(name), width, height, texture, uses_});
  return texture;
}

SDL_Texture* ArtLibrary::MakeCopy(SDL_Texture* painted, const SDL_Rect& source, int width,
                                  int height) {
  // Drawn by the renderer itself, with the same smoothing a scaled copy would get, in the
  // middle of some other drawing: its target and clipping are put back afterwards.
  SDL_Texture* copy = SDL_CreateTexture(renderer_, OutputFormat(renderer_),
                                        SDL_TEXTUREACCESS_TARGET, width, height);
  if (copy == nullptr) return nullptr;
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  // The flag is kept besides the rectangle because clipping that was off has to be switched off
  // again, by passing null.
  const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
  SDL_Rect clip{};
  SDL_RenderGetClipRect(renderer_, &clip);
  bool ok = SDL_SetRenderTarget(renderer_, copy) == 0;
  if (ok) {
    // The painting replaces the new target's undefined pixels without blending. A tint left by
    // other drawing would be baked into the copy, so both mods are reset; the blend mode then
    // returns to what Find set.
    SDL_SetTextureBlendMode(painted, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(painted, 255, 255, 255);
    SDL_SetTextureAlphaMod(painted, 255);
    ok = SDL_RenderCopy(renderer_, painted, &source, nullptr) == 0;
    SDL_SetTextureBlendMode(painted, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  }
  if (!ok) {
    SDL_DestroyTexture(copy);
    return nullptr;
  }
  SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
  ++created_;
  return copy;
}

void ArtLibrary::ForgetFitted() {
  for (Copy& copy : fitted_) SDL_DestroyTexture(copy.texture);
  fitted_.clear();
}

}  // namespace turf::app
