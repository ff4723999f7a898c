#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace turf {

class PreferenceStore;

// Uniform random integers; seeded from the clock in the game, fixed in tests and the runner.
class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  // A uniform integer in [min, maxExclusive).
  int Range(int min, int maxExclusive) {
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine_);
  }

 private:
  std::mt19937 engine_;
};

// The debug log: lines of text, kept for tools and optionally echoed to standard error.
class DebugLog {
 public:
  explicit DebugLog(bool echo = false) : echo_(echo) {}
  void Write(std::string_view line);
  // The lines written since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> out(lines_.begin(), lines_.end());
    lines_.clear();
    return out;
  }

 private:
  static constexpr std::size_t kKept = 1000;  // a long session must not grow without end
  bool echo_;
  std::deque<std::string> lines_;
};

// Interstitial advertising. The game's stand-in never has an advertisement ready, so a request
// shows nothing; requests are counted for tests.
class Advertising {
 public:
  virtual ~Advertising() = default;
  virtual bool IsReady() const { return false; }
  void ShowInterstitialIfReady() {
    ++requests_;
    if (IsReady()) ++shown_;
  }
  int requests() const { return requests_; }
  int shown() const { return shown_; }

 private:
  int requests_ = 0;
  int shown_ = 0;
};

// What the engine hands to components. Owned by the program that runs the engine.
struct Services {
  PreferenceStore* store;
  Random* random;
  DebugLog* log;
  Advertising* ads;
};

}  // namespace turf
