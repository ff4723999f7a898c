#include "render/Viewport.h"

#include <algorithm>

namespace turf::render {

Viewport Viewport::Fit(int pixelWidth, int pixelHeight) {
  Viewport v;
  v.pixelWidth = pixelWidth;
  v.pixelHeight = pixelHeight;
  const float w = static_cast<float>(std::max(pixelWidth, 1));
  const float h = static_cast<float>(std::max(pixelHeight, 1));
  v.scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
  v.offsetX = (w - kReferenceWidth * v.scale) * 0.5f;
  v.offsetY = (h - kReferenceHeight * v.scale) * 0.5f;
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
