/*
 * Fits the reference frame into the screen less its insets, and converts between the two spaces
 * with one scale and one offset, so ToPixels and ToReference undo each other.
 */
#include "render/Viewport.h"

#include <algorithm>

namespace turf::render {

Viewport Viewport::Fit(int pixelWidth, int pixelHeight, const Insets& insets) {
  Viewport v;
  v.pixelWidth = pixelWidth;
  v.pixelHeight = pixelHeight;
  // At least one pixel is kept, so the scale stays above zero and ToReference can divide by it.
  const float w = std::max(static_cast<float>(pixelWidth) - insets.left - insets.right, 1.0f);
  const float h = std::max(static_cast<float>(pixelHeight) - insets.top - insets.bottom, 1.0f);
  // Whole reference units, so that every layout stays on whole coordinates.
  v.frameHeight = FrameHeightFor(w, h);
  // The tighter side decides: 1920 x 1080 with a 1280 frame gives 0.84375, leaving 656.25 pixels
  // on each side.
  v.scale = std::min(w / kReferenceWidth, h / v.frameHeight);
  v.offsetX = insets.left + (w - kReferenceWidth * v.scale) * 0.5f;
  v.offsetY = insets.top + (h - v.frameHeight * v.scale) * 0.5f;
  return v;
}

Rect Viewport::ToPixels(const Rect& r) const {
  return Rect{offsetX + r.x * scale, offsetY + r.y * scale, r.w * scale, r.h * scale};
}

void Viewport::ToReference(float px, float py, float& x, float& y) const {
  x = (px - offsetX) / scale;
  y = (py - offsetY) / scale;
}

}  // namespace turf::render
