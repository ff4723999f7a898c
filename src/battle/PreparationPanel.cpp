#include "battle/PreparationPanel.h"

#include <string_view>

#include "flow/Loading.h"
#include "platform/Engine.h"
#include "platform/FillBar.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Numbers.h"
#include "platform/PreferenceStore.h"
#include "state/ContinentLists.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"

namespace turf {

namespace {

using Reinforcement = PreparationPanel::Reinforcement;

constexpr const Reinforcement& kArms = battle::kReinforcements[0];
constexpr const Reinforcement& kGangsta = battle::kReinforcements[1];
constexpr const Reinforcement& kCars = battle::kReinforcements[2];

// The debug line the panel writes when it first becomes active and at every showing.
constexpr std::string_view kDebugLine = "....";

}  // namespace

void PreparationPanel::IncreaseArm() {
  Buy(kArms, armvalue);
}
void PreparationPanel::SIncreaseArm() {
  Buy(kArms, Sarmvalue);
}
void PreparationPanel::EIncreaseArm() {
  Buy(kArms, Earmvalue);
}
void PreparationPanel::IncreaseGangsta() {
  Buy(kGangsta, gangstavalue);
}
void PreparationPanel::SIncreaseGangsta() {
  Buy(kGangsta, Sgangstavalue);
}
void PreparationPanel::EIncreaseGangsta() {
  Buy(kGangsta, Egangstavalue);
}
void PreparationPanel::IncreaseCars() {
  Buy(kCars, carsvalue);
}
void PreparationPanel::SIncreaseCars() {
  Buy(kCars, Scarsvalue);
}
void PreparationPanel::EIncreaseCars() {
  Buy(kCars, Ecarsvalue);
}

std::int32_t PreparationPanel::Continent() const {
  return store().GetInt(keys::kMySelection);
}

void PreparationPanel::Buy(const Reinforcement& kind, std::int32_t& counter) {
  money = store().GetInt(keys::kCurrentMoney);
  const std::int32_t price = this->*kind.price;
  if (counter >= kind.allowed || money < price) return;
  store().SetInt(keys::kCurrentMoney, store().GetInt(keys::kCurrentMoney) - price);
  ++counter;

  const std::int32_t continent = Continent();
  if (FillBar* bar = ContinentEntry(this->*kind.bars, continent)) {
    bar->SetFill(bar->fill() + (bar->fill() == 0.7f ? kind.stepAtSevenTenths : kind.step));
  }
  if (Label* label = ContinentEntry(this->*kind.labels, continent)) {
    label->SetText(NumberText(counter, kind.suffix));
  }
  preparationPercent->SetFill(preparationPercent->fill() + kReadinessStep);
  GameManager::instance->preparationpoints += kind.points;
}

void PreparationPanel::OnFirstActive() {
  engine().log().Write(kDebugLine);
}

void PreparationPanel::OnShown() {
  GameManager::instance->preparationpoints = kStartingStrength;
  preparationPercent->SetFill(kStartingReadiness);
  const std::int32_t continent = Continent();
  for (const Reinforcement& kind : battle::kReinforcements) {
    if (FillBar* bar = ContinentEntry(this->*kind.bars, continent)) bar->SetFill(0.0f);
  }
  for (const Reinforcement& kind : battle::kReinforcements) {
    if (Label* label = ContinentEntry(this->*kind.labels, continent)) {
      label->SetText(NumberText(0, kind.suffix));
    }
  }
  EnvActive(continent);
  engine().log().Write(kDebugLine);
  ResetCounters();
}

void PreparationPanel::OnHidden() {
  ResetCounters();
}

void PreparationPanel::Tick(float dt) {
  timeleft -= dt;
  showtime = RoundTiesEven(timeleft);
  timetxt->SetText(NumberText(showtime, "s"));
  timeleftbar->SetFill(timeleft / kCountdownSeconds);
  if (timeleft <= 0.0f || GameManager::instance->preparationpoints >= kStrengthToFight) {
    loadingscreen->SetShown(true);
    Loading::instance->screennum = kBattleScreen;
    timeleft = kCountdownSeconds;
    preparationpanel->SetShown(false);
  }
}

void PreparationPanel::EnvActive(int myInt) {
  ShowOnly(envPanels, myInt);
}

void PreparationPanel::ResetCounters() {
  armvalue = gangstavalue = carsvalue = 0;
  Sarmvalue = Sgangstavalue = Scarsvalue = 0;
  Earmvalue = Egangstavalue = Ecarsvalue = 0;
}

TURF_DEFINE_FIELDS(PreparationPanel, TURF_PREPARATION_FIELDS)

}  // namespace turf
