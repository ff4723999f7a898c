#pragma once

#include <cstdint>

namespace turf {

// Every layout is given in a 720 x 1280 portrait reference frame (16:9); the front ends scale
// it. On a taller screen the frame grows to at most kTallestFrameHeight (21:9) and the objects
// follow the extra height by their anchors (Anchor.h).
inline constexpr float kReferenceWidth = 720.0f;
inline constexpr float kReferenceHeight = 1280.0f;
inline constexpr float kTallestFrameHeight = kReferenceWidth * 21.0f / 9.0f;

// The frame's height for a screen (or the part of it the game may use) `width` x `height`:
// 720 x (that shape), in whole units, between the two.
float FrameHeightFor(float width, float height);

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  // Whether the two share any area; rectangles that only touch do not.
  bool Overlaps(const Rect& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
};

struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool visible() const { return a != 0; }
};

inline constexpr Color kClear{0, 0, 0, 0};

}  // namespace turf
