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
// off, and the feedback's items to draw over the frame. The desktop program and the browser
// both drive one of these, so both give the same feedback:
//
//   engine.RunFrame(dt);
//   feedback.Update(engine);
//   mixer.SetMuted(feedback.muted());       // sound::SoundMixer, fed by the audio callback
//   for each bit of feedback.sounds():      // one bit per sound::Effect
//     mixer.Trigger(effect);
//   if (feedback.hits() > 0) vibrate();     // the browser: navigator.vibrate, where offered
//   DescribeFrame(engine, pointer, frame);
//   feedback.AppendTo(frame);               // then paint the frame as always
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
