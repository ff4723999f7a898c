/*
 * Joins the two watches into one answer per frame: Update refreshes both and rebuilds the overlay
 * list, which AppendTo copies onto a described frame without using it up.
 */
#include "feedback/FrameFeedback.h"

#include <algorithm>

#include "platform/Engine.h"

namespace turf::render {

FrameFeedback::FrameFeedback(SettingsStore& settings, bool startMuted)
    : switch_(settings, startMuted) {
  overlays_.reserve(32);
  watch_.SetStill(settings.reducedMotion());
}

void FrameFeedback::Update(const Engine& engine) {
  watch_.Update(engine);
  switch_.Update(engine);
  watch_.Overlays(engine.gameTime(), overlays_);
}

void FrameFeedback::AppendTo(DrawnFrame& frame) const {
  frame.items.insert(frame.items.end(), overlays_.begin(), overlays_.end());
}

double FrameFeedback::NextWake(const Engine& engine) const {
  const double engineWake = turf::NextWake(engine);
  const double ends = watch_.animationsEnd();
  // An end already passed, or -1 for none, must not pull the wake into the past.
  return ends > engine.gameTime() ? std::min(engineWake, ends) : engineWake;
}

}  // namespace turf::render
