/*
 * Keeps at most one text texture and one measured size per owner, remade when the text, pixel size
 * or boldness changes. Labels are compared by revision through ForRevision and SizeOf, other text
 * by its content through ForText, and Render makes the texture for both. Owners are known only by
 * address, so Clear has to run when they are destroyed: a new label at a reused address with an
 * equal revision would otherwise show the old text.
 */
#include "app/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "app/FontSet.h"
#include "app/InkedParts.h"
#include "platform/Label.h"
#include "platform/Utf8.h"

namespace turf::app {

TextCache::~TextCache() {
  Clear();
}

void TextCache::Clear() {
  for (auto& [owner, entry] : entries_) {
    if (entry.drawn.texture != nullptr) SDL_DestroyTexture(entry.drawn.texture);
  }
  entries_.clear();
  measured_.clear();
}

void TextCache::Render(Entry& entry, std::string_view text) {
  if (entry.drawn.texture != nullptr) SDL_DestroyTexture(entry.drawn.texture);
  // Resetting first means that each early return below leaves a null texture of size 0, not a
  // pointer to the destroyed one.
  entry.drawn = TextTexture{};
  if (text.empty()) return;
  TTF_Font* font = fonts_.At(entry.pixelSize, entry.bold);
  if (font == nullptr) return;
  std::string buffer;
  // SDL_ttf reads up to a terminating zero, which a string_view does not promise, hence the copy.
  const std::string zeroTerminated(DrawnText(text, buffer));
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended(font, zeroTerminated.c_str(), SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return;
  entry.drawn.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  entry.drawn.width = surface->w;
  entry.drawn.height = surface->h;
  // The inked parts are read from the surface's pixels, so this has to come before it is freed.
  entry.drawn.inkedCount = InkedParts(*surface, entry.drawn.inked.data(), TextTexture::kMostPieces);
  SDL_FreeSurface(surface);
  if (entry.drawn.texture != nullptr) {
    SDL_SetTextureBlendMode(entry.drawn.texture, SDL_BLENDMODE_BLEND);
    ++created_;
  }
}

const TextTexture& TextCache::ForLabel(const DrawnItem& label, int pixelSize) {
  const LabelLook& look = label.as<ElementKind::Label>();
  return ForRevision(label.element, label.revision, look.text, pixelSize, look.bold);
}

// A Label is its own key and is taken as not bold.
const TextTexture& TextCache::ForLabel(const Label& label, int pixelSize) {
  return ForRevision(&label, label.revision(), label.text(), pixelSize, false);
}

int TextCache::LabelHeight(const DrawnItem& label, int pixelSize) {
  const LabelLook& look = label.as<ElementKind::Label>();
  return SizeOf(label.element, label.revision, look.text, pixelSize, look.bold).height;
}

int TextCache::LabelHeight(const Label& label, int pixelSize) {
  return SizeOf(&label, label.revision(), label.text(), pixelSize, false).height;
}

int TextCache::LabelWidth(const DrawnItem& label, int pixelSize) {
  const LabelLook& look = label.as<ElementKind::Label>();
  return SizeOf(label.element, label.revision, look.text, pixelSize, look.bold).width;
}

const TextTexture& TextCache::ForRevision(const void* owner, std::uint64_t revision,
                                          std::string_view text, int pixelSize, bool bold) {
  auto [it, fresh] = entries_.try_emplace(owner);
  Entry& e = it->second;
  // The key fields are stored before rendering, so a failed rendering is remembered too and not
  // tried again until one of them changes.
  if (fresh || e.revision != revision || e.pixelSize != pixelSize || e.bold != bold) {
    e.revision = revision;
    e.pixelSize = pixelSize;
    e.bold = bold;
    Render(e, text);
  }
  // The reference stays valid while other owners are added, as the map does not move its elements,
  // but Clear ends it and a later change for this owner overwrites what it shows.
  return e.drawn;
}

const TextCache::Measure& TextCache::SizeOf(const void* owner, std::uint64_t revision,
                                            std::string_view text, int pixelSize, bool bold) {
  auto [it, fresh] = measured_.try_emplace(owner);
  Measure& m = it->second;
  if (!fresh && m.revision == revision && m.pixelSize == pixelSize && m.bold == bold) return m;
  // The -1 pair is what remains if no font is found or measuring fails, and it is cached like a
  // real size.
  m = Measure{revision, pixelSize, bold, -1, -1};
  // An entry already rendered for the same revision, size and boldness gives its dimensions
  // without asking the font.
  if (auto made = entries_.find(owner); made != entries_.end()) {
    const Entry& e = made->second;
    if (e.revision == revision && e.pixelSize == pixelSize && e.bold == bold) {
      m.width = e.drawn.width;
      m.height = e.drawn.height;
      return m;
    }
  }
  // Empty text is 0 by 0, as Render leaves it, and needs no font.
  if (text.empty()) {
    m.width = 0;
    m.height = 0;
  } else if (TTF_Font* font = fonts_.At(pixelSize, bold)) {
    // Measured as the rendering lays the line out, so the sizes agree.
    std::string buffer;
    const std::string zeroTerminated(DrawnText(text, buffer));
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, zeroTerminated.c_str(), &w, &h) == 0) {
      m.width = w;
      m.height = h;
    }
  }
  return m;
}

const TextTexture& TextCache::ForText(const void* owner, std::string_view text, int pixelSize,
                                      bool bold) {
  auto [it, fresh] = entries_.try_emplace(owner);
  Entry& e = it->second;
  // An owner should keep to either this or ForRevision: this one does not update the revision, and
  // that one does not update the stored text, so mixing them could return a stale texture.
  if (fresh || e.text != text || e.pixelSize != pixelSize || e.bold != bold) {
    e.text.assign(text);
    e.pixelSize = pixelSize;
    e.bold = bold;
    Render(e, text);
  }
  return e.drawn;
}

}  // namespace turf::app
