#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "feedback/FrameFeedback.h"
#include "feedback/FrameStep.h"
#include "platform/DrawnFrame.h"
#include "platform/FrameClock.h"
#include "render/FrameSignature.h"
#include "render/Viewport.h"
#include "scenes/GameSession.h"
#include "web/CanvasPainter.h"
#include "web/PageAccess.h"
#include "web/PageInput.h"
#include "web/PageSettings.h"
#include "web/PageSound.h"

namespace turf::web {

// The game in the page: the same session as the desktop's over the browser's save, played in
// real time on the page's animation frames, painted on its canvas only where something changed.
class WebGame {
 public:
  // With `saving`, the save is the page's storage; without, the game lives in memory only.
  WebGame(bool saving, std::uint32_t seed);

  // The canvas now has `width` x `height` pixels.
  void Resize(int width, int height);
  // Runs the game on the page's animation frames from now on.
  void Start();
  // The page's animation frame at `nowMs` (its clock), asked for by Start.
  void AnimationFrame(double nowMs);
  // Something came in (a touch, a key, typing, a resize): the next frame comes at once, not
  // at the end of a still screen's nap.
  void Wake();
  // Paints the frame as it stands, without running the game (the first frame, a resize).
  void Paint();
  // While paused (the page hidden, frozen, or turned the way the game is not played) the
  // game's clock stands still; the frame after plays on from where it stopped.
  void SetPaused(bool paused);

  PageInput& input() { return input_; }
  PageAccess& access() { return access_; }
  const Engine& engine() { return session_.engine(); }
  const render::Viewport& view() const { return view_; }
  // The session itself, for the tests' read-only queries (PageQueriesExports.cpp).
  GameSession& session() { return session_; }
  // Once more, what a failed write left unsaved (the page is being hidden or closed).
  void Flush();

 private:
  // One animation frame at `nowMs` (the page's clock); false when it changed nothing on the
  // canvas.
  bool Frame(double nowMs);
  // After a frame: the next at the next animation frame, or, on a still screen, a nap until
  // input or until something is due (UntilDueMs), however far that is.
  void Schedule(bool painted);
  // How long from the page's `nowMs` until the game has something to do on its own: its next
  // wake (a routine, the caret's blink), the sounds to make, a failed write to try again.
  double UntilDueMs(double nowMs);
  static void NapOver(void* game);
  void SaveFailed(const std::string& why);
  // Paints the new frame where it differs from what the canvas shows (nowhere when nothing
  // changed: a still screen costs the canvas nothing).
  bool PaintChanges(const DrawnFrame& frame);
  void CheckSaved(double nowMs);

  // Before the session: a failed write may be reported while it starts.
  std::string unreadable_;  // why the page's storage could not be read ("" when it could)
  double nextRetryMs_ = 0;
  bool noticeShown_ = false;
  GameSession session_;
  PageSettings settings_;
  render::FrameStep step_;
  CanvasPainter painter_;
  // What the canvas shows now, and what the frame about to be painted shows.
  render::FrameSignature shown_;
  render::FrameSignature next_;
  bool shownValid_ = false;
  PageInput input_;
  PageSound sound_;
  PageAccess access_{*this};
  render::Viewport view_;
  FrameClock clock_;
  double lastMs_ = -1;
  bool napping_ = false;  // a still screen: no animation frame asked for
  long napTimer_ = 0;     // the nap's timeout, 0 when it waits for input alone
  bool woken_ = false;
  bool painted_ = false;
};

}  // namespace turf::web
