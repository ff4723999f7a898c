#pragma once

#include <SDL_rect.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

#include "platform/DrawnFrame.h"
#include "render/FrameSignature.h"

namespace turf::app {

class FontSet;

struct TextTexture {
  SDL_Texture* texture = nullptr;  // white text; drawn with a colour modulation
  int width = 0;
  int height = 0;
  // The parts of the texture that hold ink, in its own pixels: each glyph's box and nothing of
  // the line's empty height around it. A copy of these alone, at the texture's own size, gives
  // the same pixels as the whole texture (a fully transparent pixel blends to what lies under
  // it) for a fraction of the blending: a big percentage is mostly empty space.
  static constexpr int kMostPieces = 8;
  std::array<SDL_Rect, kMostPieces> inked{};
  int inkedCount = 0;
};

// One texture per piece of text on screen. A label's texture is made again only when its text
// (its revision) or the pixel size changes, so a still screen costs no text rendering at all.
class TextCache : public render::TextHeights {
 public:
  TextCache(SDL_Renderer* renderer, FontSet& fonts) : renderer_(renderer), fonts_(fonts) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  const TextTexture& ForLabel(const DrawnItem& label, int pixelSize);
  const TextTexture& ForLabel(const Label& label, int pixelSize);
  // Text without a revision (what a text input holds): compared as it stands.
  const TextTexture& ForText(const void* owner, std::string_view text, int pixelSize, bool bold);
  // The height in pixels `label`'s text takes at `pixelSize` (its texture's, made or not),
  // measured once per revision; -1 when it cannot be told.
  int LabelHeight(const DrawnItem& label, int pixelSize) override;
  int LabelHeight(const Label& label, int pixelSize);
  // The same for its width.
  int LabelWidth(const DrawnItem& label, int pixelSize) override;
  // Forgets every texture; their owners may have been destroyed (a scene load).
  void Clear();

  std::uint64_t texturesCreated() const { return created_; }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::uint64_t revision = 0;
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    TextTexture drawn;
  };
  struct Measure {
    std::uint64_t revision = 0;
    int pixelSize = 0;
    bool bold = false;
    int width = -1;
    int height = -1;
  };
  void Render(Entry& entry, std::string_view text);
  // A label's text is known by its owner and revision: compared without reading the text.
  const TextTexture& ForRevision(const void* owner, std::uint64_t revision, std::string_view text,
                                 int pixelSize, bool bold);
  // The size the text takes (its texture's, made or not); -1 each when it cannot be told.
  const Measure& SizeOf(const void* owner, std::uint64_t revision, std::string_view text,
                        int pixelSize, bool bold);

  SDL_Renderer* renderer_;
  FontSet& fonts_;
  std::unordered_map<const void*, Entry> entries_;
  std::unordered_map<const void*, Measure> measured_;
  std::uint64_t created_ = 0;
};

}  // namespace turf::app
