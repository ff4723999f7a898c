/*
 * Plays the time between two readings, clamped so that a clock running backwards gives 0.
 */
#include "platform/FrameClock.h"

#include <algorithm>

namespace turf {

double FrameClock::Step(double nowSeconds) {
  if (paused_) return 0;
  // After Slept(2) one frame may play up to 2.1 s; the next reading is back to 0.1.
  const double longest = kLongestFrame + std::max(planned_, 0.0);
  const double dt = started_ ? std::clamp(nowSeconds - last_, 0.0, longest) : 0.0;
  last_ = nowSeconds;
  planned_ = 0;
  started_ = true;
  return dt;
}

void FrameClock::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  started_ = false;  // whatever passed while paused is not played
}

}  // namespace turf
