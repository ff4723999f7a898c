#pragma once

#include <cstdint>

#include "platform/Geometry.h"

namespace turf {

// How an object follows its parent when the parent is taller than laid out: a screen is laid
// out for the 720 x 1280 reference frame, and a taller phone makes the frame taller. The extra
// height goes to the objects that stretch (full-screen panels and backdrops); the others keep
// their size and stay at the top, the middle or the bottom of what grew.
enum class Anchor : std::uint8_t { Top, Centre, Bottom, Stretch };

// Where `rect`, laid out in a parent that is now `grown` units taller, goes.
constexpr Rect Anchored(Rect rect, Anchor anchor, float grown) {
  switch (anchor) {
    case Anchor::Top:
      break;
    case Anchor::Centre:
      rect.y += grown / 2;
      break;
    case Anchor::Bottom:
      rect.y += grown;
      break;
    case Anchor::Stretch:
      rect.h += grown;
      break;
  }
  return rect;
}

// How much taller than laid out an object anchored so is, in a parent `grown` units taller: its
// own children follow it by as much.
constexpr float GrowthOf(Anchor anchor, float grown) {
  return anchor == Anchor::Stretch ? grown : 0.0f;
}

}  // namespace turf
