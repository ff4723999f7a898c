#include "web/WebGame.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <limits>

#include "render/ChangedAreas.h"
#include "web/LocalStorageBackend.h"
#include "web/PageScreen.h"

namespace {

// clang-format off
EM_JS(void, turf_notice, (const char* text), { turfPage.notice(UTF8ToString(text)); });
EM_JS(void, turf_notice_clear, (), { turfPage.notice(""); });
EM_JS(void, turf_first_frame, (), { turfPage.firstFrame(); });
EM_JS(void, turf_console_warn, (const char* text), { console.warn(UTF8ToString(text)); });
EM_JS(void, turf_vibrate, (int hits), { turfPage.vibrate(hits); });
// The page's one callback for every animation frame calls turf_frame (turf_web_main.cpp).
EM_JS(void, turf_request_frame, (void* game), { turfPage.requestFrame(game); });
// Where the reference frame lands on the canvas: its origin and scale, and its rectangle.
EM_JS(void, turf_view, (double x, double y, double scale, double fx, double fy, double fw,
                        double fh), { turfPage.view(x, y, scale, fx, fy, fw, fh); });
// clang-format on

// A nap longer than the browser's timers can hold (about 24 days) is cut to this.
constexpr double kLongestTimerMs = 2.0e9;
// When the sounds are made: during the splash, which shows a still picture for 2 s.
constexpr double kPrepareSoundAt = 0.5;
// While values wait to be saved, how often the game tries again without a new set.
constexpr double kRetryMs = 3000.0;

// The page's save; in memory alone when the page may not have one (another tab holds it) or
// when its storage cannot be read: a fresh game written over a save it could not read would
// wipe that save the moment storage worked again. Says why in `unreadable`.
std::unique_ptr<turf::PreferenceStore> OpenStore(bool saving,
                                                 turf::PreferenceStore::ErrorSink onError,
                                                 std::string& unreadable) {
  if (!saving) return std::make_unique<turf::PreferenceStore>(nullptr, std::move(onError));
  auto backend = std::make_unique<turf::web::LocalStorageBackend>();
  if (!backend->Open()) {
    unreadable = backend->openProblem();
    return std::make_unique<turf::PreferenceStore>(nullptr, std::move(onError));
  }
  if (!backend->skipped().empty()) {
    std::string line = "turf-empire: skipped " + std::to_string(backend->skipped().size()) +
                       " stored item(s) that hold no value of the game (kept aside before a write "
                       "goes over them):";
    for (const std::string& why : backend->skipped()) line += " " + why + ";";
    turf_console_warn(line.c_str());
  }
  return std::make_unique<turf::PreferenceStore>(std::move(backend), std::move(onError));
}

}  // namespace

namespace turf::web {

WebGame::WebGame(bool saving, std::uint32_t seed)
    : session_(OpenStore(
                   saving, [this](const std::string& why) { SaveFailed(why); }, unreadable_),
               seed),
      step_(settings_, false, render::FrameStep::Announcing::Yes),
      input_(session_.engine()) {
  if (!unreadable_.empty()) {
    const std::string text = "This visit cannot be saved: " + unreadable_ +
                             ". You can play, but nothing is kept when the page closes.";
    turf_notice(text.c_str());
    turf_console_warn(
        ("turf-empire: the saved game could not be read (" + unreadable_ + ")").c_str());
  }
}

void WebGame::SaveFailed(const std::string& why) {
  const std::string text = "Your progress cannot be saved right now: " + why +
                           ". Play on: the game keeps it and saves as soon as the browser lets "
                           "it.";
  turf_notice(text.c_str());
  turf_console_warn(("turf-empire: " + why).c_str());
  noticeShown_ = true;
}

void WebGame::CheckSaved(double nowMs) {
  PreferenceStore& store = session_.store();
  if (store.UnsavedCount() == 0) {
    if (noticeShown_) turf_notice_clear();
    noticeShown_ = false;
    return;
  }
  if (nowMs >= nextRetryMs_) {
    nextRetryMs_ = nowMs + kRetryMs;
    if (store.Flush() && noticeShown_) {
      turf_notice_clear();
      noticeShown_ = false;
    }
  }
}

void WebGame::Flush() {
  session_.store().Flush();
}

void WebGame::Resize(int width, int height) {
  const PageScreen screen = ReadPageScreen();
  view_ = render::Viewport::Fit(width, height, screen.insets);
  session_.engine().SetFrameHeight(view_.frameHeight);
  session_.engine().SetTouchSlop(
      view_.ToReference(render::kTouchSlopPoints * screen.pixelsPerPoint));
  shownValid_ = false;  // a resized canvas is cleared
  const Rect unit = view_.ToPixels(Rect{0, 0, 1, 1});
  const Rect frame = view_.Frame();
  turf_view(unit.x, unit.y, unit.w, frame.x, frame.y, frame.w, frame.h);
}

void WebGame::Paint() {
  Engine& engine = session_.engine();
  DrawnFrame& frame = step_.Describe(engine, input_.pointer()).frame;
  access_.AppendRing(engine, frame);
  access_.Update(engine, frame, view_, *step_.announcer());
  shown_.Take(frame, view_, &painter_);
  painter_.Paint(frame, view_);
  shownValid_ = true;
  if (!painted_) turf_first_frame();
  painted_ = true;
}

bool WebGame::PaintChanges(const DrawnFrame& frame) {
  next_.Take(frame, view_, &painter_);
  if (shownValid_ && next_ == shown_) return false;
  const render::ChangedAreas changes =
      shownValid_ ? render::FindChanges(shown_, next_, view_.pixelWidth, view_.pixelHeight)
                  : render::ChangedAreas{true, {}};
  if (changes.whole) {
    painter_.Paint(frame, view_);
  } else {
    for (const Rect& area : changes.areas) painter_.Paint(frame, view_, &area);
  }
  std::swap(shown_, next_);
  shownValid_ = true;
  return true;
}

void WebGame::SetPaused(bool paused) {
  clock_.SetPaused(paused);
  Wake();
}

void WebGame::Start() {
  turf_request_frame(this);
}

void WebGame::AnimationFrame(double nowMs) {
  woken_ = false;
  Schedule(Frame(nowMs));
}

void WebGame::NapOver(void* game) {
  auto* self = static_cast<WebGame*>(game);
  self->napping_ = false;
  self->napTimer_ = 0;
  self->Start();
}

double WebGame::UntilDueMs(double nowMs) {
  const Engine& engine = session_.engine();
  double until = (step_.last().nextWake - engine.gameTime()) * 1000.0;
  // The sounds are made on the splash's still picture, not in the frame that first wants them.
  if (!sound_.prepared()) until = std::min(until, (kPrepareSoundAt - engine.gameTime()) * 1000.0);
  // Values a failed write left unsaved are tried again on their own.
  if (session_.store().UnsavedCount() > 0) until = std::min(until, nextRetryMs_ - nowMs);
  return std::max(until, 0.0);
}

void WebGame::Schedule(bool painted) {
  if (painted || woken_) {
    Start();
    return;
  }
  // Nothing new was shown: sleep until input (Wake) or until something is due, however far.
  // Paused, nothing is due: SetPaused wakes the game again.
  napping_ = true;
  if (clock_.paused()) return;
  const double until = UntilDueMs(lastMs_);
  if (until == std::numeric_limits<double>::infinity()) return;  // until input alone
  const double napMs = std::min(until, kLongestTimerMs);
  // The game sleeps that long by plan: only a stall beyond it is cut.
  clock_.Slept(napMs / 1000.0);
  napTimer_ = emscripten_set_timeout(&WebGame::NapOver, napMs, this);
}

void WebGame::Wake() {
  woken_ = true;
  if (!napping_) return;  // awake: the next animation frame is already asked for
  if (napTimer_ != 0) emscripten_clear_timeout(napTimer_);
  napTimer_ = 0;
  napping_ = false;
  Start();
}

bool WebGame::Frame(double nowMs) {
  const double dt = clock_.Step(nowMs / 1000.0);
  lastMs_ = nowMs;
  Engine& engine = session_.engine();
  // A reading that plays no time (the first, the first after a pause) runs no frame: the frame
  // as it stands is painted, and the input waits for the next, which plays time.
  render::FrameResult& result =
      dt > 0 ? step_.Run(engine, dt, input_.pointer()) : step_.Describe(engine, input_.pointer());
  if (result.hits > 0) turf_vibrate(result.hits);
  if (engine.gameTime() >= kPrepareSoundAt) sound_.Prepare();
  sound_.Sync(result.music, result.muted, result.sounds);
  access_.AppendRing(engine, result.frame);
  input_.SyncField(view_);
  const bool changed = PaintChanges(result.frame);
  if (changed) access_.Update(engine, result.frame, view_, *step_.announcer());
  if (!painted_) turf_first_frame();
  painted_ = true;
  CheckSaved(nowMs);
  return changed;
}

}  // namespace turf::web
