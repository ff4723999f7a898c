#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Geometry.h"

// The contrast of two colours as the usual rule for text measures it (relative luminance,
// 1:1 to 21:1), and a colour blended over another, for the tests that hold texts to it.
namespace turf::testing {

inline double Linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
inline double Luminance(Color c) {
  return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
inline double Contrast(Color a, Color b) {
  const double la = Luminance(a) + 0.05;
  const double lb = Luminance(b) + 0.05;
  return std::max(la, lb) / std::min(la, lb);
}
inline Color Over(Color top, Color under) {
  const double a = top.a / 255.0;
  auto mix = [a](std::uint8_t t, std::uint8_t u) {
    return static_cast<std::uint8_t>(std::lrint(t * a + u * (1 - a)));
  };
  return Color{mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255};
}

}  // namespace turf::testing
