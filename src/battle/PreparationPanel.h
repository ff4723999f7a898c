#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace turf {

class FillBar;
class GameObject;
class Label;

// The scene supplies the countdown's elements, the prices and, one entry per continent index,
// the bars, labels and backdrops; the rest are working values. A new preparation panel's
// countdown stands at 10 s until the scene says otherwise.
#define TURF_PREPARATION_FIELDS(X)                         \
  X(public, float, timeleft, 10.0f)                        \
  X(public, Label*, timetxt, nullptr)                      \
  X(public, FillBar*, timeleftbar, nullptr)                \
  X(private, std::int32_t, showtime, 0)                    \
  X(public, GameObject*, loadingscreen, nullptr)           \
  X(private, std::int32_t, money, 0)                       \
  X(public, std::int32_t, armscost, 0)                     \
  X(public, std::int32_t, gangstacost, 0)                  \
  X(public, std::int32_t, carscost, 0)                     \
  X(public, std::vector<FillBar*>, armsupgradefill, {})    \
  X(public, std::vector<FillBar*>, gangstaupgradefill, {}) \
  X(public, std::vector<FillBar*>, carsupgradefill, {})    \
  X(public, std::vector<Label*>, armsupgradetxt, {})       \
  X(public, std::vector<Label*>, gangstaupgradetxt, {})    \
  X(public, std::vector<Label*>, carsupgradetxt, {})       \
  X(public, FillBar*, preparationPercent, nullptr)         \
  X(public, GameObject*, preparationpanel, nullptr)        \
  X(public, std::vector<GameObject*>, envPanels, {})       \
  X(private, std::int32_t, armvalue, 0)                    \
  X(private, std::int32_t, gangstavalue, 0)                \
  X(private, std::int32_t, carsvalue, 0)                   \
  X(private, std::int32_t, Sarmvalue, 0)                   \
  X(private, std::int32_t, Sgangstavalue, 0)               \
  X(private, std::int32_t, Scarsvalue, 0)                  \
  X(private, std::int32_t, Earmvalue, 0)                   \
  X(private, std::int32_t, Egangstavalue, 0)               \
  X(private, std::int32_t, Ecarsvalue, 0)

// The nine purchases, one row each: its name, the kind it buys and the counter that limits it.
// The prefix picks the counter (none North America, S South America, E Europe); the bars and
// labels changed are always the current continent's.
#define TURF_PREPARATION_PURCHASES(X)          \
  X(IncreaseArm, kArms, armvalue)              \
  X(SIncreaseArm, kArms, Sarmvalue)            \
  X(EIncreaseArm, kArms, Earmvalue)            \
  X(IncreaseGangsta, kGangsta, gangstavalue)   \
  X(SIncreaseGangsta, kGangsta, Sgangstavalue) \
  X(EIncreaseGangsta, kGangsta, Egangstavalue) \
  X(IncreaseCars, kCars, carsvalue)            \
  X(SIncreaseCars, kCars, Scarsvalue)          \
  X(EIncreaseCars, kCars, Ecarsvalue)
#define TURF_PREPARATION_PURCHASE(name, kind, counter) \
  void name() {                                        \
    Buy(kind, counter);                                \
  }

// The first stage of a battle: a countdown during which money buys arms, gangsta and cars.
// Each purchase raises the game manager's battle strength; the stage ends when the countdown
// runs out or the strength reaches the strength to fight, and hands over to the loading
// screen, which opens the click battle.
class PreparationPanel : public Component {
 public:
  static constexpr float kStartingReadiness = 0.06f;
  static constexpr float kReadinessStep = 0.0643f;

  TURF_FIELDS(TURF_PREPARATION_FIELDS)

  // The kinds of reinforcement, in the order the preparation lists them: their places in the
  // reinforcement table and in the allowances.
  enum Kind : std::size_t { kArms = 0, kGangsta = 1, kCars = 2 };

  TURF_PREPARATION_PURCHASES(TURF_PREPARATION_PURCHASE)
  void DescribeOperations(OperationList& ops) override {
    TURF_PREPARATION_PURCHASES(TURF_OPERATION_ENTRY)
  }

  // What the scene tunes beside the prices, not among the fields tools list: the countdown's
  // length (its bar shows the time left against it), the strength that ends the countdown
  // early and, for arms, gangsta and cars, the purchases a preparation allows and the
  // strength each adds.
  struct Allowance {
    std::int32_t purchases = 0;
    std::int32_t points = 0;
  };
  float countdownSeconds = 10.0f;
  std::int32_t strengthToFight = 0;
  std::array<Allowance, 3> allowances{};

  PreparationPanel() : Component(kFrameTick | kCountsTime) {}  // its countdown

  // A purchase count of a kind (arms, gangsta, cars) against what a preparation allows of it,
  // as its label shows it: "1/2", "3/3".
  std::string CountText(std::size_t kind, std::int32_t counter) const;
  // The purchases of a kind made on a continent in this preparation, as the purchases check it.
  const std::int32_t& Count(std::size_t kind, int continent) const;

  std::string_view TypeName() const override { return "PreparationPanel"; }

  // One kind of reinforcement: what it costs, which bars and labels it moves, how far.
  struct Reinforcement {
    std::int32_t PreparationPanel::*price;
    std::vector<FillBar*> PreparationPanel::*bars;
    std::vector<Label*> PreparationPanel::*labels;
    // The bar fills in as many steps as purchases are allowed: halves for arms and cars.
    float step;
    // Gangsta fills in thirds, which 0.35 steps cannot reach: from exactly 0.7 it adds 0.3.
    float stepAtSevenTenths;
  };

 protected:
  void OnFirstActive() override;
  void OnShown() override;
  void Tick(float dt) override;
  void OnHidden() override;

 private:
  void Buy(std::size_t kind, std::int32_t& counter);
  void EnvActive(int myInt);
  void ResetCounters();
  std::int32_t Continent() const;
};

namespace battle {

// Arms, gangsta and cars, in the order the preparation screen lists them.
inline constexpr std::array<PreparationPanel::Reinforcement, 3> kReinforcements{{
    {&PreparationPanel::armscost, &PreparationPanel::armsupgradefill,
     &PreparationPanel::armsupgradetxt, 0.5f, 0.5f},
    {&PreparationPanel::gangstacost, &PreparationPanel::gangstaupgradefill,
     &PreparationPanel::gangstaupgradetxt, 0.35f, 0.3f},
    {&PreparationPanel::carscost, &PreparationPanel::carsupgradefill,
     &PreparationPanel::carsupgradetxt, 0.5f, 0.5f},
}};

}  // namespace battle
}  // namespace turf
