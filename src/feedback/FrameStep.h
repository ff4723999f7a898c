#pragma once

#include <cstdint>
#include <optional>

#include "access/Announcer.h"
#include "feedback/FrameFeedback.h"
#include "platform/DrawnFrame.h"

namespace turf {
class Engine;
}

namespace turf::render {

// The theme as the frame has it: whether its audio player is live and at what volume.
struct Music {
  bool found = false;  // no theme player is live in the frame: the volume is not known
  bool playing = false;
  float volume = 0;
};

// The theme's audio player among the engine's own elements of `frame`.
Music FindMusic(const DrawnFrame& frame);

// What one frame gives every front end: the frame to paint, the sound to make, the vibration,
// and when the game next has something to do on its own.
struct FrameResult {
  // The frame as the engine shows it now, with the feedback's items drawn over it. A front end
  // appends its own items (a focus ring, a save notice) and hands it to its painter.
  DrawnFrame frame;
  std::uint32_t sounds = 0;  // the effects to start, one bit per sound::Effect
  bool muted = false;        // the sound switch is off: music and effects are silent
  Music music;
  int hits = 0;  // battle hits of this frame: a phone vibrates on them
  // The game time at which a frame that showed nothing new must be looked at again, input
  // aside (FrameFeedback::NextWake).
  double nextWake = 0;
};

// The order every front end plays a frame in, written once: run the engine's frame, answer
// what its rules did (sounds, hits, the feedback's animations, the announcements), describe the
// frame with the feedback over it, and find the music in it. Front ends feed the input to the
// engine before, and after it hand the result to their painter, mixer and vibration.
class FrameStep {
 public:
  enum class Announcing : std::uint8_t { No, Yes };

  // With Announcing::Yes the step keeps an Announcer that hears every frame run (a front end
  // with an accessibility layer); without, nothing keeps what the rules did past the frame.
  FrameStep(SettingsStore& settings, bool startMuted, Announcing announcing = Announcing::No);

  // Runs one frame of `dt` seconds, then answers it (After).
  FrameResult& Run(Engine& engine, double dt, const Pointer& pointer);
  // Answers the frame the engine just ran (by whatever ran it) and describes it.
  FrameResult& After(const Engine& engine, const Pointer& pointer);
  // Describes the frame as it stands, without running or answering anything: no sound starts
  // and no hit is felt twice. The feedback's items are those of the last answered frame.
  FrameResult& Describe(const Engine& engine, const Pointer& pointer);

  // The last frame's result, as Run, After or Describe left it.
  const FrameResult& last() const { return result_; }
  // The announcer, when the step keeps one (null otherwise).
  Announcer* announcer() { return announcer_ ? &*announcer_ : nullptr; }

 private:
  FrameFeedback feedback_;
  std::optional<Announcer> announcer_;
  FrameResult result_;
};

}  // namespace turf::render
