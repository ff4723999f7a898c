/*
 * Holds a bar's fill within 0..1: 0.9 plus 0.34 is kept as 1.
 */
#include "platform/FillBar.h"

#include <cmath>

namespace turf {

void FillBar::SetFill(float value) {
  // NaN fails both comparisons below, so the clamp alone would let it through.
  if (std::isnan(value)) value = 0.0f;
  const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
  if (clamped == fill_) return;
  fill_ = clamped;
}

}  // namespace turf
