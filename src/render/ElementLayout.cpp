/*
 * Works out rectangles and one faded colour by arithmetic alone, with no state kept between calls.
 * For an input, InputTextBox gives the box, PlaceText sets the text in it, and CaretRect follows
 * from both.
 */
#include "render/ElementLayout.h"

#include <algorithm>
#include <cmath>

namespace turf::render {

int PixelSize(float referenceSize, float scale) {
  return static_cast<int>(std::lrint(referenceSize * scale));
}

Rect PlaceText(float width, float height, const Rect& box, Label::Align align) {
  float w = width;
  float h = height;
  if (w > box.w && w > 0) {
    // The height must shrink before w is overwritten: 200 x 40 in a box 100 wide becomes 100 x 20.
    h *= box.w / w;
    w = box.w;
  }
  float x = box.x + (box.w - w) / 2;
  if (align == Label::Align::Left) x = box.x;
  if (align == Label::Align::Right) x = box.x + box.w - w;
  return Rect{std::round(x), std::round(box.y + (box.h - h) / 2), w, h};
}

Rect PictureSource(float width, float height, const Rect& at) {
  if (at.w <= 0 || at.h <= 0 || at.h * width <= height * at.w) return Rect{0, 0, width, height};
  // A 720 x 1280 picture over 720 x 1680 keeps a strip about 549 wide, starting near x = 86.
  const float strip = height * at.w / at.h;
  return Rect{(width - strip) / 2, 0, strip, height};
}

Rect FilledPart(const Rect& r, float share, FillBar::Direction direction) {
  Rect filled = r;
  switch (direction) {
    case FillBar::Direction::LeftToRight:
      filled.w = r.w * share;
      break;
    case FillBar::Direction::BottomToTop:
      filled.h = r.h * share;
      // y grows downwards, so the top moves to keep the bottom edge fixed.
      filled.y = r.y + r.h - filled.h;
      break;
  }
  return filled;
}

Rect InputTextBox(const Rect& r, float scale) {
  const float pad = kInputPadding * scale;
  return Rect{r.x + pad, r.y, r.w - 2 * pad, r.h};
}

Color PlaceholderColor(Color textColor) {
  textColor.a = static_cast<std::uint8_t>(textColor.a * 3 / 5);
  return textColor;
}

Rect CaretRect(const Rect& r, const Rect& box, const Rect* placed, float scale) {
  const float x = placed != nullptr ? placed->x + placed->w + 2 * scale : box.x;
  // The height comes from the input, not the text, so typing never resizes the caret.
  const float h = r.h * 0.6f;
  return Rect{x, r.y + (r.h - h) / 2, std::max(2.0f, 3 * scale), h};
}

}  // namespace turf::render
