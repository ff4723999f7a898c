#pragma once

#include <cstdint>
#include <vector>

#include "feedback/FeedbackWatch.h"
#include "feedback/SoundSwitchWatch.h"
#include "platform/DrawnFrame.h"

namespace turf {
class Engine;
}

namespace turf::render {

// Everything a front end answers a frame with, in one call after each frame the engine runs:
// the effects to play, the battle hits (a phone vibrates on each), whether the sound switch is
// off, and the feedback's items to draw over the frame. Front ends reach it through
// render::FrameStep, which runs it in the one order they all share, so all give the same
// feedback.
class FrameFeedback {
 public:
  FrameFeedback(SettingsStore& settings, bool startMuted);

  void Update(const Engine& engine);

  std::uint32_t sounds() const { return watch_.sounds(); }
  int hits() const { return watch_.hits(); }
  bool muted() const { return switch_.muted(); }
  // An animation runs: the next frame must be drawn even if nothing else changed.
  bool animating() const { return !overlays_.empty(); }
  const std::vector<DrawnItem>& overlays() const { return overlays_; }
  // When a front end that sleeps on a still frame must look again: the engine's next wake
  // (NextWake), or sooner when a running answer is still to go from the screen.
  double NextWake(const Engine& engine) const;
  void AppendTo(DrawnFrame& frame) const;

 private:
  FeedbackWatch watch_;
  SoundSwitchWatch switch_;
  std::vector<DrawnItem> overlays_;
};

}  // namespace turf::render
