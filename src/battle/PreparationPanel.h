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

// The first stage of a battle: a countdown during which money buys arms, gangsta and cars.
// Each purchase raises the game manager's battle strength; the stage ends when the countdown
// runs out or the strength reaches the strength to fight, and hands over to the loading
// screen, which opens the click battle.
class PreparationPanel final : public Component {
 public:
  static constexpr float kStartingReadiness = 0.06f;
  static constexpr float kReadinessStep = 0.0643f;

  // The scene supplies the countdown's elements, the prices and, one entry per continent index,
  // the bars, labels and backdrops; the rest are working values. A new preparation panel's
  // countdown stands at 10 s until the scene says otherwise.
  float timeleft = 10.0f;
  Label* timetxt = nullptr;
  FillBar* timeleftbar = nullptr;
  GameObject* loadingscreen = nullptr;
  std::int32_t armscost = 0;
  std::int32_t gangstacost = 0;
  std::int32_t carscost = 0;
  std::vector<FillBar*> armsupgradefill;
  std::vector<FillBar*> gangstaupgradefill;
  std::vector<FillBar*> carsupgradefill;
  std::vector<Label*> armsupgradetxt;
  std::vector<Label*> gangstaupgradetxt;
  std::vector<Label*> carsupgradetxt;
  FillBar* preparationPercent = nullptr;
  GameObject* preparationpanel = nullptr;
  std::vector<GameObject*> envPanels;
  void DescribeFields(FieldList& f) const override;

 private:
  std::int32_t showtime = 0;
  std::int32_t money = 0;
  std::int32_t armvalue = 0;
  std::int32_t gangstavalue = 0;
  std::int32_t carsvalue = 0;
  std::int32_t Sarmvalue = 0;
  std::int32_t Sgangstavalue = 0;
  std::int32_t Scarsvalue = 0;
  std::int32_t Earmvalue = 0;
  std::int32_t Egangstavalue = 0;
  std::int32_t Ecarsvalue = 0;

 public:
  // The kinds of reinforcement, in the order the preparation lists them: their places in the
  // reinforcement table and in the allowances.
  enum Kind : std::size_t { kArms = 0, kGangsta = 1, kCars = 2 };

  // The nine purchases: each buys its kind and is limited by its own counter. The prefix picks
  // the counter (none North America, S South America, E Europe); the bars and labels changed
  // are always the current continent's.
  void IncreaseArm() { Buy(kArms, armvalue); }
  void SIncreaseArm() { Buy(kArms, Sarmvalue); }
  void EIncreaseArm() { Buy(kArms, Earmvalue); }
  void IncreaseGangsta() { Buy(kGangsta, gangstavalue); }
  void SIncreaseGangsta() { Buy(kGangsta, Sgangstavalue); }
  void EIncreaseGangsta() { Buy(kGangsta, Egangstavalue); }
  void IncreaseCars() { Buy(kCars, carsvalue); }
  void SIncreaseCars() { Buy(kCars, Scarsvalue); }
  void EIncreaseCars() { Buy(kCars, Ecarsvalue); }
  void DescribeOperations(OperationList& ops) override {
    ops.Add("IncreaseArm", this, &PreparationPanel::IncreaseArm);
    ops.Add("SIncreaseArm", this, &PreparationPanel::SIncreaseArm);
    ops.Add("EIncreaseArm", this, &PreparationPanel::EIncreaseArm);
    ops.Add("IncreaseGangsta", this, &PreparationPanel::IncreaseGangsta);
    ops.Add("SIncreaseGangsta", this, &PreparationPanel::SIncreaseGangsta);
    ops.Add("EIncreaseGangsta", this, &PreparationPanel::EIncreaseGangsta);
    ops.Add("IncreaseCars", this, &PreparationPanel::IncreaseCars);
    ops.Add("SIncreaseCars", this, &PreparationPanel::SIncreaseCars);
    ops.Add("EIncreaseCars", this, &PreparationPanel::EIncreaseCars);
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
