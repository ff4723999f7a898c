#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace turf::app {

// Opaque rectangles for the software renderer, copied from a small strip of their colour
// rather than filled: its filling streams every row past the cache, which costs a stall per
// row and leaves whatever is blended over the rectangle next to read it back from memory. A
// copy writes the very same pixel values. Other renderers fill as they always did.
class SolidFills {
 public:
  explicit SolidFills(SDL_Renderer* renderer);
  ~SolidFills();
  SolidFills(const SolidFills&) = delete;
  SolidFills& operator=(const SolidFills&) = delete;

  // Writes `color` (taken as opaque) over the whole pixels `x, y, w, h` of the present target,
  // within its clipping; false when this renderer fills instead (nothing drawn).
  bool Fill(int x, int y, int w, int h, Color color);

  // Colours on screen are few; past this many strips the cache starts over.
  static constexpr std::size_t kMaxStrips = 24;
  static constexpr int kStripWidth = 256;
  static constexpr int kStripHeight = 32;

 private:
  SDL_Texture* Strip(std::uint32_t format, Color color);
  void Clear();

  SDL_Renderer* renderer_;
  bool copies_ = false;
  std::unordered_map<std::uint64_t, SDL_Texture*> strips_;  // null: could not be made
};

}  // namespace turf::app
