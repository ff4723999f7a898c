#include "app/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "app/FontSet.h"
#include "platform/Label.h"

namespace turf::app {

TextCache::~TextCache() {
  Clear();
}

void TextCache::Clear() {
  for (auto& [owner, entry] : entries_) {
    if (entry.drawn.texture != nullptr) SDL_DestroyTexture(entry.drawn.texture);
  }
  entries_.clear();
}

void TextCache::Render(Entry& entry, std::string_view text) {
  if (entry.drawn.texture != nullptr) SDL_DestroyTexture(entry.drawn.texture);
  entry.drawn = TextTexture{};
  if (text.empty()) return;
  TTF_Font* font = fonts_.At(entry.pixelSize, entry.bold);
  if (font == nullptr) return;
  const std::string zeroTerminated(text);
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended(font, zeroTerminated.c_str(), SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return;
  entry.drawn.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  entry.drawn.width = surface->w;
  entry.drawn.height = surface->h;
  SDL_FreeSurface(surface);
  if (entry.drawn.texture != nullptr) {
    SDL_SetTextureBlendMode(entry.drawn.texture, SDL_BLENDMODE_BLEND);
    ++created_;
  }
}

const TextTexture& TextCache::ForLabel(const Label& label, int pixelSize) {
  auto [it, fresh] = entries_.try_emplace(&label);
  Entry& e = it->second;
  if (fresh || e.revision != label.revision() || e.pixelSize != pixelSize || e.bold != label.bold) {
    e.revision = label.revision();
    e.pixelSize = pixelSize;
    e.bold = label.bold;
    Render(e, label.text());
  }
  return e.drawn;
}

const TextTexture& TextCache::ForText(const void* owner, std::string_view text, int pixelSize,
                                      bool bold) {
  auto [it, fresh] = entries_.try_emplace(owner);
  Entry& e = it->second;
  if (fresh || e.text != text || e.pixelSize != pixelSize || e.bold != bold) {
    e.text.assign(text);
    e.pixelSize = pixelSize;
    e.bold = bold;
    Render(e, text);
  }
  return e.drawn;
}

}  // namespace turf::app
