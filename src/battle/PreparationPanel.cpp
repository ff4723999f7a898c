/*
 * Runs the buying stage that precedes the click battle. Each showing restarts the countdown, the
 * strength, the current continent's bars and labels, and the counters. Purchases all go through
 * Buy, which checks limit and balance before it moves the bars and adds to the strength held by
 * GameManager. Tick counts down and, when time is up or the strength suffices, sets the battle
 * screen in Loading and hides the panel. The strength has to outlive the panel, because the click
 * battle opens its meter at that value.
 */
#include "battle/PreparationPanel.h"

#include <cassert>
#include <string_view>
#include <utility>

#include "flow/Loading.h"
#include "platform/Engine.h"
#include "platform/FillBar.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/ListEntry.h"
#include "platform/Numbers.h"
#include "platform/PreferenceStore.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "state/Wallet.h"

namespace turf {

namespace {

using Reinforcement = PreparationPanel::Reinforcement;

// The debug line the panel writes when it first becomes active and at every showing.
constexpr std::string_view kDebugLine = "....";

}  // namespace

std::int32_t PreparationPanel::Continent() const {
  return store().GetInt(keys::kMySelection);
}

std::string PreparationPanel::CountText(std::size_t kind, std::int32_t counter) const {
  return NumberText(counter, "/" + std::to_string(allowances[kind].purchases));
}

const std::int32_t& PreparationPanel::Count(std::size_t kind, int continent) const {
  // In the order of the purchase rows: by kind, then continent.
  static constexpr std::array<std::array<std::int32_t PreparationPanel::*, 3>, 3> kCounters{{
      {&PreparationPanel::armvalue, &PreparationPanel::Sarmvalue, &PreparationPanel::Earmvalue},
      {&PreparationPanel::gangstavalue, &PreparationPanel::Sgangstavalue,
       &PreparationPanel::Egangstavalue},
      {&PreparationPanel::carsvalue, &PreparationPanel::Scarsvalue, &PreparationPanel::Ecarsvalue},
  }};
  // Both lookups are bounds-checked: a kind or continent outside 0..2 throws std::out_of_range,
  // and a negative continent does too, since the cast turns it into a huge index.
  return this->*kCounters.at(kind).at(static_cast<std::size_t>(continent));
}

void PreparationPanel::Buy(std::size_t index, std::int32_t& counter) {
  const Reinforcement& kind = battle::kReinforcements[index];
  Wallet wallet(store());
  money = wallet.balance();
  const std::int32_t price = this->*kind.price;
  Outcome said(Outcome::Kind::ReinforcementRefused);
  said.stat = static_cast<int>(index);
  said.level = counter;
  // The limit is tested first, so at the limit TrySpend is never called and no money is taken.
  if (counter >= allowances[index].purchases || !wallet.TrySpend(price)) {
    said.refusal = counter >= allowances[index].purchases ? Outcome::Refusal::Limit
                                                          : Outcome::Refusal::Balance;
    Report(std::move(said));
    return;
  }
  ++counter;
  assert(counter <= allowances[index].purchases);
  said.kind = Outcome::Kind::ReinforcementBought;
  said.level = counter;

  const std::int32_t continent = Continent();
  // A continent without a bar or label only loses the display: the purchase is already paid and
  // counted, and still adds its strength below.
  if (FillBar* bar = EntryAt(this->*kind.bars, continent)) {
    said.bar = bar;
    said.barFrom = bar->fill();
    // The exact comparison works for gangsta because adding 0.35f to itself only doubles it, which
    // gives 0.7f without rounding; the fills run 0, 0.35, 0.7, 1.
    bar->SetFill(bar->fill() + (bar->fill() == 0.7f ? kind.stepAtSevenTenths : kind.step));
  }
  if (Label* label = EntryAt(this->*kind.labels, continent)) {
    label->SetText(CountText(index, counter));
  }
  // The same step for each kind, whatever strength it adds: three purchases bring the bar from
  // 0.06 to about 0.253.
  preparationPercent->SetFill(preparationPercent->fill() + kReadinessStep);
  GameManager::instance->preparationpoints += allowances[index].points;
  Report(std::move(said));
}

void PreparationPanel::OnFirstActive() {
  engine().log().Write(kDebugLine);
}

void PreparationPanel::OnShown() {
  // Every preparation opens with its whole countdown, as the briefing promises, also after a
  // retreat left part of the last one unused.
  timeleft = countdownSeconds;
  // Must happen before the next Tick, which ends the stage on strength alone: a total left from
  // the last battle could close the panel at once.
  GameManager::instance->ResetStrength();
  preparationPercent->SetFill(kStartingReadiness);
  const std::int32_t continent = Continent();
  for (const Reinforcement& kind : battle::kReinforcements) {
    if (FillBar* bar = EntryAt(this->*kind.bars, continent)) bar->SetFill(0.0f);
  }
  // The labels are written with a literal 0 because the counters are cleared only at the end of
  // this method.
  for (std::size_t kind = 0; kind < battle::kReinforcements.size(); ++kind) {
    if (Label* label = EntryAt(this->*battle::kReinforcements[kind].labels, continent)) {
      label->SetText(CountText(kind, 0));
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
  // Ties go to the even number, so 2.5 s left reads "2s" and 3.5 s reads "4s"; the bar uses the
  // unrounded time.
  showtime = RoundTiesEven(timeleft);
  timetxt->SetText(NumberText(showtime, "s"));
  timeleftbar->SetFill(timeleft / countdownSeconds);
  // Buy only adds strength, so a purchase that reaches the goal ends the stage here, on the
  // following tick.
  if (timeleft <= 0.0f || GameManager::instance->preparationpoints >= strengthToFight) {
    loadingscreen->SetShown(true);
    Loading::instance->screennum = kBattleScreen;
    timeleft = countdownSeconds;
    preparationpanel->SetShown(false);
  }
}

void PreparationPanel::EnvActive(int myInt) {
  ShowOnly(envPanels, myInt);
}

// Clears all three continents' counters, not just the current one's, since the operation called
// picks the counter and not the stored selection.
void PreparationPanel::ResetCounters() {
  armvalue = gangstavalue = carsvalue = 0;
  Sarmvalue = Sgangstavalue = Scarsvalue = 0;
  Earmvalue = Egangstavalue = Ecarsvalue = 0;
}

void PreparationPanel::DescribeFields(FieldList& f) const {
  f.Add("timeleft", timeleft);
  f.Add("timetxt", timetxt);
  f.Add("timeleftbar", timeleftbar);
  f.Add("showtime", showtime);
  f.Add("loadingscreen", loadingscreen);
  f.Add("money", money);
  f.Add("armscost", armscost);
  f.Add("gangstacost", gangstacost);
  f.Add("carscost", carscost);
  f.Add("armsupgradefill", armsupgradefill);
  f.Add("gangstaupgradefill", gangstaupgradefill);
  f.Add("carsupgradefill", carsupgradefill);
  f.Add("armsupgradetxt", armsupgradetxt);
  f.Add("gangstaupgradetxt", gangstaupgradetxt);
  f.Add("carsupgradetxt", carsupgradetxt);
  f.Add("preparationPercent", preparationPercent);
  f.Add("preparationpanel", preparationpanel);
  f.Add("envPanels", envPanels);
  f.Add("armvalue", armvalue);
  f.Add("gangstavalue", gangstavalue);
  f.Add("carsvalue", carsvalue);
  f.Add("Sarmvalue", Sarmvalue);
  f.Add("Sgangstavalue", Sgangstavalue);
  f.Add("Scarsvalue", Scarsvalue);
  f.Add("Earmvalue", Earmvalue);
  f.Add("Egangstavalue", Egangstavalue);
  f.Add("Ecarsvalue", Ecarsvalue);
}

}  // namespace turf
