#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "render/AccessibleFrame.h"
#include "territories/Territories.h"

namespace turf {
class Engine;
class Button;
class Label;
class ShowCue;
class TapCue;
}  // namespace turf

namespace turf::render {

// One thing to tell a player who cannot see it change. The balance changes many times a
// second while the player earns: a front end says it at most once a second, the latest value.
struct Announcement {
  bool balance = false;
  std::string text;

  bool operator==(const Announcement& other) const = default;
};

// What a sighted player sees change, told in words: the balance, a level bought or refused, the
// countdowns at 10, 5, 3, 2 and 1 seconds, a battle's result, a conquest, and the heading of
// a screen a routing opens. It reads only what the screen shows, the cues the scene put beside
// its controls and the conquest markers of the save; it changes nothing.
//
// Called after a frame whose description changed (anything it tells changes the screen), with
// that frame's accessible description. The first call only takes note of how things stand.
class Announcer {
 public:
  void Update(const Engine& engine, const AccessibleFrame& frame, std::vector<Announcement>& out);

 private:
  // A purchase: its level label, and its button's presses, to tell a refused one.
  struct Level {
    const Label* label = nullptr;
    std::uint64_t revision = 0;
    std::string name;  // the block it stands in: "Seeds"
    const TapCue* cue = nullptr;
    const Button* button = nullptr;
    std::uint64_t presses = 0;
  };
  struct Shown {
    const ShowCue* cue = nullptr;
    int times = 0;
  };
  struct Countdown {
    const void* element = nullptr;
    std::string text;
  };

  void Rescan(const Engine& engine);

  bool started_ = false;
  std::uint64_t generation_ = ~std::uint64_t{0};
  std::uint64_t presses_ = 0;
  const Label* balance_ = nullptr;
  std::string balanceText_;
  std::vector<Level> levels_;
  std::vector<Shown> shown_;
  std::vector<Countdown> countdowns_;
  std::string heading_;
  std::array<bool, territory::kTerritories> conquered_{};
};

// The countdown's words for a label's text, when it is one of the moments told ("10s" at 10,
// 5, 3, 2 and 1): "10 seconds left"; else empty.
std::string CountdownWords(const std::string& text);

}  // namespace turf::render
