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
using territory::kLevelKeys;
using territory::kSlots;
using territory::kStatsPerCategory;
using territory::Slot;

namespace {
constexpr std::string_view kLevelSuffix = "/6";
constexpr float kLevels = 6.0f;
}  // namespace

template <class Elements>
UpgradePanel<Elements>::UpgradePanel(int number) : number_(number) {
  amount_.fill(territory::kCreationLevel[kCategory]);
}

template <class Elements>
void UpgradePanel<Elements>::OnShown() {
  SetDefaultValues();
  for (int stat = 0; stat < kStatsPerCategory; ++stat) ShowStat(stat);
}

template <class Elements>
void UpgradePanel<Elements>::SetDefaultValues() {
  // A key that exists keeps whatever it holds, even 0 or a level above the top.
  for (const territory::JoinedName& key : kLevelKeys[number_][kCategory]) {
    if (!store().Contains(key.view()))
      store().SetInt(key.view(), territory::kSeededLevel[kCategory]);
  }
}

template <class Elements>
void UpgradePanel<Elements>::ShowStat(int stat) {
  constexpr ElementMembers<Elements> members = Elements::Members();
  for (int continent = 0; continent < kContinents; ++continent) {
    const int slot = Slot(continent, stat);
    amount_[slot] = store().GetInt(kLevelKeys[number_][kCategory][slot].view());
    // Whole levels come through the rounding unchanged; the bar is back at exactly level / 6.
    floats_[slot] = std::nearbyint(static_cast<float>(amount_[slot]));
    (this->*members.bars[slot])->SetFill(floats_[slot] / kLevels);
    (this->*members.labels[slot])->SetText(NumberText(amount_[slot], kLevelSuffix));
  }
}

template <class Elements>
void UpgradePanel<Elements>::Buy(int continent, int stat) {
  constexpr ElementMembers<Elements> members = Elements::Members();
  const int slot = Slot(continent, stat);
  // Every continent pays the stat's one price.
  const std::int32_t price = this->*members.prices[stat];
  Wallet wallet(store());
  money = wallet.balance();
  std::int32_t& level = amount_[slot];
  Outcome said(Outcome::Kind::LevelRefused);
  said.territory = territory::TerritoryIndex(continent, number_);
  said.category = kCategory;
  said.stat = stat;
  said.level = level;
  if (level >= territory::kTopLevel || !wallet.TrySpend(price)) {
    said.refusal =
        level >= territory::kTopLevel ? Outcome::Refusal::Limit : Outcome::Refusal::Balance;
    Report(std::move(said));
    return;
  }
  ++level;
  assert(level <= territory::kTopLevel);
  store().SetInt(kLevelKeys[number_][kCategory][slot].view(), level);
  // The bar steps on from what it shows; the next showing puts it back at level / 6.
  FillBar* bar = this->*members.bars[slot];
  said.barFrom = bar->fill();
  bar->SetFill(bar->fill() + kStepFill);
  (this->*members.labels[slot])->SetText(NumberText(level, kLevelSuffix));
  said.kind = Outcome::Kind::LevelBought;
  said.level = level;
  said.bar = bar;
  Report(std::move(said));
}

template <class Elements>
void UpgradePanel<Elements>::DescribeFields(FieldList& f) const {
  constexpr ElementMembers<Elements> members = Elements::Members();
  const UpgradeFieldNames& names = Elements::kFieldNames;
  for (int i = 0; i < kSlots; ++i) f.Add(names.bars[i], this->*members.bars[i]);
  for (int i = 0; i < kStatsPerCategory; ++i) f.Add(names.prices[i], this->*members.prices[i]);
  DescribeMorePrices(f);
  for (int i = 0; i < kSlots; ++i) f.Add(names.levels[i], amount_[i]);
  TURF_LIST_FIELDS(TURF_UPGRADE_BALANCE)
  for (int i = 0; i < kSlots; ++i) f.Add(names.labels[i], this->*members.labels[i]);
  for (int i = 0; i < kSlots; ++i) f.Add(names.floats[i], floats_[i]);
}

template class UpgradePanel<ProductElements>;
template class UpgradePanel<DeliveryElements>;
template class UpgradePanel<SecurityElements>;

}  // namespace turf
