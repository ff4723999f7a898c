#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace turf::app {

class SolidFills;

// A filled rectangle in output pixels. Opaque colours are written without blending, which the
// software renderer does several times faster.
void FillRect(SDL_Renderer* renderer, const Rect& pixels, Color color);

// Rounded rectangles in output pixels, snapped to whole pixels. The corners come from a small
// white disc per radius, tinted to the colour and antialiased so they do not look jagged on
// any renderer; the rest is three plain rectangles. Only the corner pixels are blended, and a
// new colour or size never needs a new texture.
class RoundedRects {
 public:
  // With `solid`, opaque colours are written through it (see SolidFills).
  explicit RoundedRects(SDL_Renderer* renderer, SolidFills* solid = nullptr)
      : renderer_(renderer), solid_(solid) {}
  ~RoundedRects();
  RoundedRects(const RoundedRects&) = delete;
  RoundedRects& operator=(const RoundedRects&) = delete;

  void Fill(const Rect& pixels, float radius, Color color);

  std::uint64_t texturesCreated() const { return created_; }
  std::size_t cached() const { return discs_.size(); }

  // Radii change only with the window's size, so few are alive at a time; past this many the
  // cache starts over rather than grow while a window is dragged through every size.
  static constexpr std::size_t kMaxDiscs = 48;

 private:
  SDL_Texture* Disc(int radius);
  void Pixels(int x, int y, int w, int h, Color color);
  void Clear();

  SDL_Renderer* renderer_;
  SolidFills* solid_;
  std::unordered_map<int, SDL_Texture*> discs_;  // null: could not be made
  std::uint64_t created_ = 0;
};

}  // namespace turf::app
