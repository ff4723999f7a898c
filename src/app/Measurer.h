#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace turf {
class Engine;
}

namespace turf::app {

class Display;

// The measuring mode's bookkeeping: time to the first presented frame, how much a frame of a
// given screen costs against an empty one (when nothing changed, and when the screen is drawn
// again), how many of the script's frames were drawn again, and whether any frame made text
// textures although the text on screen had not changed (it should never).
class Measurer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kFramesPerScreen = 120;

  Measurer(Display& display, Clock::time_point processStart)
      : display_(display), start_(processStart) {}

  void WindowOpened();
  void FirstFramePresented();
  // Around every frame the script plays: before its drawing, after its presenting.
  void BeforeDraw();
  void AfterPresent();
  // Draws the present screen over and over without running the game.
  void MeasureScreen(const std::string& name, const Engine& engine);

  nlohmann::json Report() const;

 private:
  struct FrameKind {
    std::uint64_t count = 0;
    double micros = 0;
  };
  // The frames a script played as the game ran: drawn again whole, drawn again where
  // something changed, or the kept frame shown as it was.
  struct Played {
    FrameKind whole;
    FrameKind part;
    FrameKind kept;
  };
  struct Screen {
    std::string name;
    double frameMicros;
    double redrawnMicros;
    double emptyMicros;
    std::uint64_t texturesCreated;
    Played after;  // from this measurement to the next
  };
  std::uint64_t TexturesNow() const;

  Display& display_;
  Clock::time_point start_;
  double windowMillis_ = 0;
  double firstFrameMillis_ = 0;
  std::vector<Screen> screens_;
  std::uint64_t framesDrawn_ = 0;
  std::uint64_t steadyFrames_ = 0;
  std::uint64_t steadyTextures_ = 0;
  std::uint64_t texturesBefore_ = 0;
  std::uint64_t lastDigest_ = 0;
  bool haveDigest_ = false;
  Clock::time_point drawStart_;
  std::uint64_t wholeBefore_ = 0;
  std::uint64_t partBefore_ = 0;
  Played beforeFirst_;
};

// The first-run tour the measuring mode plays when no script is given.
extern const char* const kMeasureTour;

}  // namespace turf::app
