/*
 * Paints opaque rectangles on SDL's software renderer by tiling copies of a one-colour strip, and
 * declines on other renderers so that the caller fills instead. Strips are cached by output format
 * and colour, and must be destroyed before the renderer.
 */
#include "app/SolidFill.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "app/OutputFormat.h"

namespace turf::app {

SolidFills::SolidFills(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  copies_ = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
            info.name != nullptr && std::string_view(info.name) == "software";
}

SolidFills::~SolidFills() {
  Clear();
}

void SolidFills::Clear() {
  for (auto& [key, texture] : strips_) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
  }
  strips_.clear();
}

SDL_Texture* SolidFills::Strip(std::uint32_t format, Color color) {
  // The format takes the upper 32 bits and the colour the lowest 24, so 255, 128, 0 ends in
  // FF8000. Alpha is left out because the colour is taken as opaque.
  const std::uint64_t key = std::uint64_t{format} << 32 | std::uint64_t{color.r} << 16 |
                            std::uint64_t{color.g} << 8 | color.b;
  if (auto it = strips_.find(key); it != strips_.end()) return it->second;
  if (strips_.size() >= kMaxStrips) Clear();
  SDL_Texture* texture = nullptr;
  SDL_PixelFormat* layout = SDL_AllocFormat(format);
  // The buffer below holds 32-bit pixels, so other layouts get no strip; the null is cached and
  // Fill returns false.
  if (layout != nullptr && layout->BytesPerPixel == 4) {
    // The value the renderer's own filling writes for this colour.
    const Uint32 pixel = SDL_MapRGBA(layout, color.r, color.g, color.b, 255);
    const std::vector<Uint32> pixels(static_cast<std::size_t>(kStripWidth) * kStripHeight, pixel);
    texture =
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, kStripWidth, kStripHeight);
    if (texture != nullptr) {
      SDL_UpdateTexture(texture, nullptr, pixels.data(), kStripWidth * 4);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    }
  }
  if (layout != nullptr) SDL_FreeFormat(layout);
  strips_.emplace(key, texture);
  return texture;
}

bool SolidFills::Fill(int x, int y, int w, int h, Color color) {
  if (!copies_) return false;
  // An empty rectangle counts as done, so the caller does not go on to fill it.
  if (w <= 0 || h <= 0) return true;
  SDL_Texture* strip = Strip(OutputFormat(renderer_), color);
  if (strip == nullptr) return false;
  // Tiles are cut at the far edges: 600 by 40 takes columns of 256, 256 and 88 and rows of 32 and
  // 8, six copies in all.
  for (int top = y; top < y + h; top += kStripHeight) {
    const int rows = std::min(kStripHeight, y + h - top);
    for (int left = x; left < x + w; left += kStripWidth) {
      const int columns = std::min(kStripWidth, x + w - left);
      const SDL_Rect source{0, 0, columns, rows};
      const SDL_Rect target{left, top, columns, rows};
      SDL_RenderCopy(renderer_, strip, &source, &target);
    }
  }
  return true;
}

}  // namespace turf::app
