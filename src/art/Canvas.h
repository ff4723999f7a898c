#pragma once

#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

namespace turf::render {

struct Point {
  float x, y;
};

// An RGBA image in memory (bytes R, G, B, A, rows top to bottom, straight alpha) with the few
// shapes the game's pictures are painted from. Edges are antialiased by coverage, so pictures
// painted small still look clean when the window scales them.
class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::uint8_t* data() const { return pixels_.data(); }
  int pitch() const { return width_ * 4; }
  Color At(int x, int y) const;

  void Fill(Color color);
  // Rows y0..y1 blended from `top` to `bottom`.
  void VerticalGradient(float y0, float y1, Color top, Color bottom);
  void FillRect(float x, float y, float w, float h, Color color);
  void FillRoundedRect(float x, float y, float w, float h, float radius, Color color);
  void FillCircle(float cx, float cy, float radius, Color color);
  void Ring(float cx, float cy, float radius, float thickness, Color color);
  // A line with round ends.
  void FillCapsule(Point a, Point b, float radius, Color color);
  // Even-odd fill, sampled 4 x 4 per pixel.
  void FillPolygon(const std::vector<Point>& points, Color color);
  // A soft light: full `color` at the centre fading to nothing at `radius`.
  void Glow(float cx, float cy, float radius, Color color);

  // Makes everything outside the rounded rectangle transparent (edges antialiased).
  void ClipToRoundedRect(float x, float y, float w, float h, float radius);

  // Blends `color` over one pixel with the given coverage (0..1).
  void Blend(int x, int y, Color color, float coverage);

 private:
  template <class Coverage>
  void Shade(float x0, float y0, float x1, float y1, Color color, Coverage coverage);

  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

// A small deterministic hash for scattering windows and stars the same way every time.
std::uint32_t Scatter(std::uint32_t seed);

// `a` moved towards `b` by t (0..1), alpha included.
Color Mix(Color a, Color b, float t);

}  // namespace turf::render
