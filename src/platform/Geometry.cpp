/*
 * Turns a screen's shape into a frame height: 1080 x 2400 gives 720 * 2400 / 1080 = 1600.
 */
#include "platform/Geometry.h"

#include <algorithm>
#include <cmath>

namespace turf {

float FrameHeightFor(float width, float height) {
  // The floor of 1 on the width avoids dividing by zero.
  const float shaped = std::floor(kReferenceWidth * height / std::max(width, 1.0f));
  return std::clamp(shaped, kReferenceHeight, kTallestFrameHeight);
}

}  // namespace turf
