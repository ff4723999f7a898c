/*
 * Gathers the overlay items once per engine frame in Update; AppendTo then copies them behind the
 * frame's own items, so they are painted on top.
 */
#include "render/FrameFeedback.h"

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
  // Comes after watch_.Update, so an animation started by this frame is already included.
  watch_.Overlays(engine.gameTime(), overlays_);
}

void FrameFeedback::AppendTo(DrawnFrame& frame) const {
  frame.items.insert(frame.items.end(), overlays_.begin(), overlays_.end());
}

}  // namespace turf::render
