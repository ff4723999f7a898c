#pragma once

#include "platform/Geometry.h"

namespace turf::render {

// Where the 720 x 1280 reference frame lands in the window's pixels: scaled to fit whole,
// centred, with bars on the sides that do not match the portrait shape.
struct Viewport {
  float scale = 1;
  float offsetX = 0;
  float offsetY = 0;
  int pixelWidth = 0;
  int pixelHeight = 0;

  static Viewport Fit(int pixelWidth, int pixelHeight);

  // A reference-frame rectangle in output pixels.
  Rect ToPixels(const Rect& reference) const;
  // A point in output pixels back in reference units.
  void ToReference(float px, float py, float& x, float& y) const;
  // The reference frame itself in output pixels.
  Rect Frame() const { return ToPixels(Rect{0, 0, kReferenceWidth, kReferenceHeight}); }
};

}  // namespace turf::render
