/*
 * Times start-up and frames and turns the figures into a JSON report. BeforeDraw and AfterPresent
 * must bracket each played frame: the first notes the counters and the clock, the second uses the
 * differences to class the frame as drawn whole, drawn in part or kept. MeasureScreen times the
 * present screen in three loops and appends an entry to screens_, and frames played afterwards are
 * booked to that entry. Report changes nothing, so it can be called at any point for the figures
 * so far.
 */
#include "app/Measurer.h"

#include <cmath>

#include "app/ArtLibrary.h"
#include "app/Display.h"
#include "app/ProcessStats.h"
#include "app/TextCache.h"
#include "platform/Engine.h"

namespace turf::app {

namespace {

double MillisSince(Measurer::Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Measurer::Clock::now() - t).count();
}

// Whole microseconds: finer than any of these costs needs, and clean in JSON.
std::int64_t Micros(double micros) {
  return std::llround(micros);
}

// Tenths are plenty for a ratio, and clean in JSON.
double Tenths(double value) {
  // 2.46 becomes 24.6, is rounded to 25 and comes out as 2.5.
  return std::round(value * 10) / 10;
}

}  // namespace

const char* const kMeasureTour =
    "frames 1\n"
    "measure splash\n"
    "wait 2.5\n"
    "measure loading\n"
    "wait 4.5\n"
    "measure name-entry\n"
    "type nametxt Vinnie\n"
    "press confirmBtn\n"
    "wait 2.5\n"
    "measure welcome\n"
    "press continueBtn\n"
    "wait 5.5\n"
    "measure home\n";

// These are counts of textures created, not of textures still held, so the difference between two
// calls tells how many were made in between.
std::uint64_t Measurer::TexturesNow() const {
  return display_.text().texturesCreated() + display_.art().texturesCreated() +
         display_.scene().roundedRects().texturesCreated();
}

void Measurer::WindowOpened() {
  // Counted from the time point given to the constructor, so work done before this object existed
  // is included.
  windowMillis_ = MillisSince(start_);
}

void Measurer::FirstFramePresented() {
  firstFrameMillis_ = MillisSince(start_);
}

void Measurer::BeforeDraw() {
  // Only text textures are noted here, unlike in TexturesNow, because AfterPresent sets them
  // against the digest of the text alone.
  texturesBefore_ = display_.text().texturesCreated();
  wholeBefore_ = display_.frame().wholeRedraws();
  partBefore_ = display_.frame().partRedraws();
  drawStart_ = Clock::now();
}

void Measurer::AfterPresent() {
  const double micros =
      std::chrono::duration<double, std::micro>(Clock::now() - drawStart_).count();
  const RetainedFrame& frame = display_.frame();
  // Until the first MeasureScreen there is no screen to book a frame to, so beforeFirst_ takes it;
  // later frames go to the latest screen.
  Played& played = screens_.empty() ? beforeFirst_ : screens_.back().after;
  // The whole count is tested first, so a frame that raised both counters is booked as whole. One
  // that raised neither showed the kept picture.
  FrameKind& kind = frame.wholeRedraws() != wholeBefore_ ? played.whole
                    : frame.partRedraws() != partBefore_ ? played.part
                                                         : played.kept;
  ++kind.count;
  kind.micros += micros;
  ++framesDrawn_;
  const std::uint64_t digest = display_.scene().textDigest();
  // A frame is steady when its text digest equals that of the frame before; the very first has
  // nothing to be compared with. Digests A, A, B make one steady frame, the second.
  if (haveDigest_ && digest == lastDigest_) {
    ++steadyFrames_;
    steadyTextures_ += display_.text().texturesCreated() - texturesBefore_;
  }
  lastDigest_ = digest;
  haveDigest_ = true;
}

void Measurer::MeasureScreen(const std::string& name, const Engine& engine) {
  // A default pointer replaces the player's, so the place where the mouse happens to rest does not
  // enter the figures.
  const Pointer nowhere;
  display_.Draw(engine, nowhere);  // the screen's first drawing may paint pictures
  display_.Present();
  // Taken after the warm-up drawing, so textures made by that first drawing are left out. The
  // difference below covers both drawing loops, 240 frames together.
  const std::uint64_t before = TexturesNow();
  // Nothing changes between these frames: what a still screen costs.
  auto t0 = Clock::now();
  for (int i = 0; i < kFramesPerScreen; ++i) {
    display_.Draw(engine, nowhere);
    display_.Present();
  }
  const double unchanged = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  // As if something on screen changed every frame: the whole screen is drawn again each time,
  // which no change can cost more than.
  t0 = Clock::now();
  for (int i = 0; i < kFramesPerScreen; ++i) {
    display_.Invalidate();
    display_.Draw(engine, nowhere);
    display_.Present();
  }
  const double redrawn = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  const std::uint64_t created = TexturesNow() - before;
  t0 = Clock::now();
  for (int i = 0; i < kFramesPerScreen; ++i) display_.PresentEmpty();
  const double empty = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  // The screen back on the window, untimed, as the script's next frame finds it in play.
  display_.Draw(engine, nowhere);
  display_.Present();
  // The loops' totals become averages here: 24000 microseconds over 120 frames are stored as 200.
  // The empty Played is filled by later calls of AfterPresent.
  screens_.push_back(Screen{name, unchanged / kFramesPerScreen, redrawn / kFramesPerScreen,
                            empty / kFramesPerScreen, created, Played{}});
}

nlohmann::json Measurer::Report() const {
  // Each kind of frame: how many, and what one cost on average (drawing and presenting).
  auto played = [](const Played& p) {
    nlohmann::json out = nlohmann::json::object();
    auto add = [&out](const char* name, const FrameKind& f) {
      // Three kept frames that took 900 microseconds in all give "kept": 3 and "kept_us": 300. A
      // kind with no frames reports 0, which avoids dividing by zero.
      out[name] = f.count;
      out[std::string(name) + "_us"] =
          f.count == 0 ? 0 : Micros(f.micros / static_cast<double>(f.count));
    };
    add("drawn_whole", p.whole);
    add("drawn_in_part", p.part);
    add("kept", p.kept);
    return out;
  };
  // The total starts with the frames that belong to no screen. Counts and times are summed before
  // averaging, so each frame weighs the same: one frame of 100 and three of 300 average 250, not
  // 200.
  Played total = beforeFirst_;
  auto add = [](FrameKind& into, const FrameKind& more) {
    into.count += more.count;
    into.micros += more.micros;
  };
  nlohmann::json screens = nlohmann::json::array();
  for (const Screen& s : screens_) {
    // The empty frame is the baseline for both derived figures. A frame of 500 microseconds
    // against an empty one of 200 gives a drawing cost of 300 and a ratio of 2.5.
    screens.push_back({{"screen", s.name},
                       {"frame_us", Micros(s.frameMicros)},
                       {"redrawn_frame_us", Micros(s.redrawnMicros)},
                       {"empty_frame_us", Micros(s.emptyMicros)},
                       {"draw_cost_us", Micros(s.frameMicros - s.emptyMicros)},
                       {"redrawn_draw_cost_us", Micros(s.redrawnMicros - s.emptyMicros)},
                       {"frame_per_empty", Tenths(s.frameMicros / s.emptyMicros)},
                       {"redrawn_frame_per_empty", Tenths(s.redrawnMicros / s.emptyMicros)},
                       {"textures_created", s.texturesCreated},
                       {"played_after", played(s.after)}});
    add(total.whole, s.after.whole);
    add(total.part, s.after.part);
    add(total.kept, s.after.kept);
  }
  const render::Viewport view = display_.CurrentViewport();
  return nlohmann::json{
      {"window_open_us", Micros(windowMillis_ * 1000)},
      {"first_frame_us", Micros(firstFrameMillis_ * 1000)},
      {"peak_rss_kib", PeakResidentKiB()},
      {"renderer", display_.rendererName()},
      {"output_pixels", {view.pixelWidth, view.pixelHeight}},
      {"frames_per_screen", kFramesPerScreen},
      {"screens", screens},
      {"frames_drawn", framesDrawn_},
      {"script_frames", played(total)},
      {"frames_with_unchanged_text", steadyFrames_},
      {"text_textures_in_unchanged_frames", steadyTextures_},
      {"text_textures_created", display_.text().texturesCreated()},
      {"picture_textures_created", display_.art().texturesCreated()},
      {"corner_textures_created", display_.scene().roundedRects().texturesCreated()},
  };
}

}  // namespace turf::app
