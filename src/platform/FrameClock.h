#pragma once

namespace turf {

// Turns the wall clock's readings, one per frame, into the game time each frame plays. A stall
// (a frozen tab, a dragged window, a phone that slept) plays as a pause, never as a jump: no
// frame is longer than kLongestFrame, and a paused game (hidden, minimised, turned the wrong
// way) plays nothing, and starts again from where it stopped.
class FrameClock {
 public:
  // A tenth of a second: the most any one frame may move the game on, however long it took.
  static constexpr double kLongestFrame = 0.1;

  // The game time the frame read at `nowSeconds` plays: 0 for the first reading, the first
  // after a pause and every reading while paused.
  double Step(double nowSeconds);
  // The loop chose to sleep `seconds` before the next reading (a still screen waiting for its
  // next timed routine): that much more than kLongestFrame may pass in it, as it was meant to.
  void Slept(double seconds) { planned_ = seconds; }
  // While paused, readings play nothing; the first reading after the pause starts again.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

 private:
  double last_ = 0;
  double planned_ = 0;
  bool started_ = false;
  bool paused_ = false;
};

}  // namespace turf
