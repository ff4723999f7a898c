#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace turf {

class Component;
class FillBar;

// What the rules did in one frame, each act said once by the rule that did it, in the order it
// happened. The feedback, the effects and a phone's vibration are answered from this list
// alone, so they cannot disagree with the rules however many taps land in one frame. The rules
// only append to it; nothing in the game reads it back. The engine empties it as each frame
// begins, so what is reported between frames (a test's direct call, a run's start) is dropped.
struct Outcome {
  enum class Kind : std::uint8_t {
    Pressed,              // a button ran its actions: `control`; what it did follows
    Earned,               // money earned: `amount`
    LevelBought,          // `territory`, `category`, `stat`, the new `level`
    LevelRefused,         // the same, with the `refusal` and the level it stayed at
    ReinforcementBought,  // `stat` is the kind (arms, gangsta, cars), `level` the count now
    ReinforcementRefused,
    Hit,  // a tap on the battle button counted
    BattleWon,
    BattleLost,
    CategoryCounted,     // `territory`, `category`, `level` the territory's count now
    TerritoryConquered,  // `territory`, `name` the ruler's
    NameConfirmed,       // `name`
  };
  enum class Refusal : std::uint8_t { None, Limit, Balance };

  Outcome() = default;
  explicit Outcome(Kind k) : kind(k) {}

  Kind kind = Kind::Pressed;
  Refusal refusal = Refusal::None;
  const Component* control = nullptr;
  int territory = -1;
  int category = -1;
  int stat = -1;
  std::int32_t level = 0;
  std::int32_t amount = 0;
  // The bar the act moved and its fill before, so an answer can ease it to where it is now.
  const FillBar* bar = nullptr;
  float barFrom = 0;
  std::string name;
};

// The frame's list. A platform service beside the debug log: components write through
// Component::Report, front ends read after the frame ran.
class Outcomes {
 public:
  void Report(Outcome outcome) { list_.push_back(std::move(outcome)); }
  void Clear() { list_.clear(); }
  const std::vector<Outcome>& list() const { return list_; }

 private:
  std::vector<Outcome> list_;
};

}  // namespace turf
