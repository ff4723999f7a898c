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
std::int64_t Micros(double micros) { return std::llround(micros); }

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

std::uint64_t Measurer::TexturesNow() const {
  return display_.text().texturesCreated() + display_.art().texturesCreated();
}

void Measurer::WindowOpened() { windowMillis_ = MillisSince(start_); }

void Measurer::FirstFramePresented() { firstFrameMillis_ = MillisSince(start_); }

void Measurer::BeforeDraw() { texturesBefore_ = display_.text().texturesCreated(); }

void Measurer::AfterDraw() {
  ++framesDrawn_;
  const std::uint64_t digest = display_.scene().textDigest();
  if (haveDigest_ && digest == lastDigest_) {
    ++steadyFrames_;
    steadyTextures_ += display_.text().texturesCreated() - texturesBefore_;
  }
  lastDigest_ = digest;
  haveDigest_ = true;
}

void Measurer::MeasureScreen(const std::string& name, const Engine& engine) {
  const Pointer nowhere;
  display_.Draw(engine, nowhere);  // the screen's first drawing may paint pictures
  display_.Present();
  const std::uint64_t before = TexturesNow();
  auto t0 = Clock::now();
  for (int i = 0; i < kFramesPerScreen; ++i) {
    display_.Draw(engine, nowhere);
    display_.Present();
  }
  const double drawn = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  const std::uint64_t created = TexturesNow() - before;
  t0 = Clock::now();
  for (int i = 0; i < kFramesPerScreen; ++i) display_.PresentEmpty();
  const double empty = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  screens_.push_back(
      Screen{name, drawn / kFramesPerScreen, empty / kFramesPerScreen, created});
}

nlohmann::json Measurer::Report() const {
  nlohmann::json screens = nlohmann::json::array();
  for (const Screen& s : screens_) {
    screens.push_back({{"screen", s.name},
                       {"frame_us", Micros(s.frameMicros)},
                       {"empty_frame_us", Micros(s.emptyMicros)},
                       {"draw_cost_us", Micros(s.frameMicros - s.emptyMicros)},
                       {"textures_created", s.texturesCreated}});
  }
  const Viewport view = display_.CurrentViewport();
  return nlohmann::json{
      {"window_open_us", Micros(windowMillis_ * 1000)},
      {"first_frame_us", Micros(firstFrameMillis_ * 1000)},
      {"peak_rss_kib", PeakResidentKiB()},
      {"renderer", display_.rendererName()},
      {"output_pixels", {view.pixelWidth, view.pixelHeight}},
      {"frames_per_screen", kFramesPerScreen},
      {"screens", screens},
      {"frames_drawn", framesDrawn_},
      {"frames_with_unchanged_text", steadyFrames_},
      {"text_textures_in_unchanged_frames", steadyTextures_},
      {"text_textures_created", display_.text().texturesCreated()},
      {"picture_textures_created", display_.art().texturesCreated()},
  };
}

}  // namespace turf::app
