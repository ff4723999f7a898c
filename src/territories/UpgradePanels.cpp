/*
 * Keeps a working copy of nine saved levels in amount_: a showing carries them from the store to
 * the bars and labels, and a purchase carries a raised level back to the store. The slot number
 * ties this together, picking the level, key, bar, label and purchase name alike. Buy checks
 * amount_ and does not read the saved level again, so a showing has to load it first. Bought or
 * refused, a purchase attempt ends in one Report.
 */
#include "territories/UpgradePanels.h"

#include <cassert>
#include <cmath>
#include <utility>

#include "platform/FillBar.h"
#include "platform/Label.h"
#include "platform/Numbers.h"
#include "platform/PreferenceStore.h"
#include "state/SaveKeys.h"
#include "state/Wallet.h"

namespace turf {

using territory::kContinents;
using territory::kSlots;
using territory::kStatsPerCategory;
using territory::Slot;

namespace {
constexpr std::string_view kLevelSuffix = "/6";
constexpr float kLevels = 6.0f;
}  // namespace

UpgradePanel::UpgradePanel(int number, int category) : number_(number), category_(category) {
  amount_.fill(territory::kCreationLevel[category_]);
}

void UpgradePanel::OnShown() {
  // Seeding comes first so that ShowStat finds a value under every key it reads.
  SetDefaultValues();
  for (int stat = 0; stat < kStatsPerCategory; ++stat) ShowStat(stat);
}

void UpgradePanel::SetDefaultValues() {
  // A key that exists keeps whatever it holds, even 0 or a level above the top.
  for (int slot = 0; slot < kSlots; ++slot) {
    const std::string_view key = LevelNames(slot).key;
    if (!store().Contains(key)) store().SetInt(key, territory::kSeededLevel[category_]);
  }
}

void UpgradePanel::ShowStat(int stat) {
  for (int continent = 0; continent < kContinents; ++continent) {
    const int slot = Slot(continent, stat);
    amount_[slot] = store().GetInt(LevelNames(slot).key);
    // Whole levels come through the rounding unchanged; the bar is back at exactly level / 6.
    floats_[slot] = std::nearbyint(static_cast<float>(amount_[slot]));
    bars[slot]->SetFill(floats_[slot] / kLevels);
    labels[slot]->SetText(NumberText(amount_[slot], kLevelSuffix));
  }
}

void UpgradePanel::Buy(int slot) {
  // Slot 5 gives continent 1 and stat 2, undoing continent * 3 + stat.
  const int continent = slot / kStatsPerCategory;
  const int stat = slot % kStatsPerCategory;
  // Every continent pays the stat's one price.
  const std::int32_t price = prices[stat];
  Wallet wallet(store());
  // Read before TrySpend, so money holds the balance from before the price is taken.
  money = wallet.balance();
  std::int32_t& level = amount_[slot];
  Outcome said(Outcome::Kind::LevelRefused);
  said.territory = territory::TerritoryIndex(continent, number_);
  said.category = category_;
  said.stat = stat;
  said.level = level;
  // The limit is tested first, so a stat at the top never reaches TrySpend and costs nothing. When
  // limit and balance would both refuse, Limit is the reason given.
  if (level >= territory::kTopLevel || !wallet.TrySpend(price)) {
    said.refusal =
        level >= territory::kTopLevel ? Outcome::Refusal::Limit : Outcome::Refusal::Balance;
    Report(std::move(said));
    return;
  }
  ++level;
  assert(level <= territory::kTopLevel);
  store().SetInt(LevelNames(slot).key, level);
  // The bar steps on from what it shows; the next showing puts it back at level / 6.
  FillBar* bar = bars[slot];
  said.barFrom = bar->fill();
  // From level 2 the fill goes from about 0.3333 to 0.5003, where the next showing sets 0.5.
  // barFrom has to be taken before this call to hold the starting fill.
  bar->SetFill(bar->fill() + kStepFill);
  labels[slot]->SetText(NumberText(level, kLevelSuffix));
  said.kind = Outcome::Kind::LevelBought;
  said.level = level;
  said.bar = bar;
  Report(std::move(said));
}

void UpgradePanel::DescribeFields(FieldList& f) const {
  for (int i = 0; i < kSlots; ++i) f.Add(territory::SlotFieldsOf(category_, i).bar, bars[i]);
  for (int i = 0; i < kStatsPerCategory; ++i) {
    f.Add(territory::kUpgradePriceFields[category_][i], prices[i]);
  }
  // Called between the prices and the levels to keep the extra prices in that place; the fields
  // added here come to 9 + 3 + 9 + 1 + 9 + 9 = 40.
  DescribeMorePrices(f);
  for (int i = 0; i < kSlots; ++i) f.Add(territory::SlotFieldsOf(category_, i).level, amount_[i]);
  f.Add("money", money);
  for (int i = 0; i < kSlots; ++i) f.Add(territory::SlotFieldsOf(category_, i).label, labels[i]);
  for (int i = 0; i < kSlots; ++i) {
    f.Add(territory::SlotFieldsOf(category_, i).floatField, floats_[i]);
  }
}

void UpgradePanel::DescribeOperations(OperationList& ops) {
  for (int slot = 0; slot < kSlots; ++slot) {
    ops.Add(LevelNames(slot).purchase, this, &UpgradePanel::Buy, slot);
  }
}

}  // namespace turf
