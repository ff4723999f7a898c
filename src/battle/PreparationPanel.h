#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace turf {

class FillBar;
class GameObject;
class Label;

// The first stage of a battle: a ten-second countdown during which money buys arms, gangsta
// and cars. Each purchase raises the game manager's battle strength; the stage ends when the
// countdown runs out or the strength reaches 48, and hands over to the loading screen, which
// opens the click battle.
class PreparationPanel : public Component {
 public:
  static constexpr float kCountdownSeconds = 10.0f;
  static constexpr std::int32_t kStartingStrength = 5;
  static constexpr std::int32_t kStrengthToFight = 48;
  static constexpr float kStartingReadiness = 0.06f;
  static constexpr float kReadinessStep = 0.0643f;
  static constexpr std::int32_t kBattlePanelIndex = 3;

  // Supplied by the scene. Every list holds one entry per continent index.
  float timeleft = kCountdownSeconds;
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

  PreparationPanel() : Component(kFrameTick) {}

  // The prefix picks the counter that limits the purchase (none North America, S South
  // America, E Europe); the bars and labels changed are always the current continent's.
  void IncreaseArm();
  void SIncreaseArm();
  void EIncreaseArm();
  void IncreaseGangsta();
  void SIncreaseGangsta();
  void EIncreaseGangsta();
  void IncreaseCars();
  void SIncreaseCars();
  void EIncreaseCars();

  std::string_view TypeName() const override { return "PreparationPanel"; }
  void DescribeFields(FieldList& f) const override;
  void DescribeOperations(OperationList& ops) override;

  // One kind of reinforcement: what it costs, which bars and labels it moves, how far.
  struct Reinforcement {
    std::int32_t PreparationPanel::*price;
    std::vector<FillBar*> PreparationPanel::*bars;
    std::vector<Label*> PreparationPanel::*labels;
    std::int32_t allowed;  // purchases per preparation
    float step;
    // Gangsta fills in thirds, which 0.35 steps cannot reach: from exactly 0.7 it adds 0.3.
    float stepAtSevenTenths;
    std::string_view suffix;
    std::int32_t points;
  };

 protected:
  void OnFirstActive() override;
  void OnShown() override;
  void Tick(float dt) override;
  void OnHidden() override;

 private:
  void Buy(const Reinforcement& kind, std::int32_t& counter);
  void EnvActive(int myInt);
  void ResetCounters();
  std::int32_t Continent() const;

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
};

namespace battle {

// Arms, gangsta and cars, in the order the preparation screen lists them.
inline constexpr std::array<PreparationPanel::Reinforcement, 3> kReinforcements{{
    {&PreparationPanel::armscost, &PreparationPanel::armsupgradefill,
     &PreparationPanel::armsupgradetxt, 2, 0.5f, 0.5f, "/2", 7},
    {&PreparationPanel::gangstacost, &PreparationPanel::gangstaupgradefill,
     &PreparationPanel::gangstaupgradetxt, 3, 0.35f, 0.3f, "/3", 8},
    {&PreparationPanel::carscost, &PreparationPanel::carsupgradefill,
     &PreparationPanel::carsupgradetxt, 2, 0.5f, 0.5f, "/2", 9},
}};

}  // namespace battle
}  // namespace turf
