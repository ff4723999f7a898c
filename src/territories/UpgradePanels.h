#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/Component.h"
#include "territories/Territories.h"

namespace turf {

class FillBar;
class Label;

// An upgrade panel: the three stats of one category on all three continents, for one
// territory number; six of them, one per number and category, own the 54 levels of the game.
// Each showing stores the category default under every one of its nine level keys that is
// missing, then loads the nine levels onto bars (level / 6) and labels ("n/6"). A purchase
// checks the level limit and the balance, writes the reduced balance, then the raised level,
// then adds 0.167 to the bar and relabels it. Every name a panel, its fields and its
// purchases go by is a row of the tables in Territories.h.
class UpgradePanel : public Component {
 public:
  // Its six classes are found as it is: a tool or a test looks for "the upgrade panel".
  using FoundAs = ComponentClasses<UpgradePanel>;
  UpgradePanel(int number, int category);

  // What the scene gives the panel: a bar and a label per slot (slot = continent * 3 + stat),
  // and a price per stat that all three continents pay.
  std::array<FillBar*, territory::kSlots> bars{};
  std::array<std::int32_t, territory::kStatsPerCategory> prices{};
  std::array<Label*, territory::kSlots> labels{};

  // The purchase of one slot's next level, at its stat's price.
  void Buy(int slot);
  // The level of a slot as the purchases check it.
  const std::int32_t& Level(int slot) const { return amount_[slot]; }
  int number() const { return number_; }
  int category() const { return category_; }

  std::string_view TypeName() const override {
    return territory::kUpgradePanelNames[number_][category_];
  }
  void DescribeFields(FieldList& f) const override;
  // The nine purchases, in slot order, under their names in kStatLevelNames.
  void DescribeOperations(OperationList& ops) override;

 protected:
  // Fields a member declares beyond the common forty go right after the three prices.
  virtual void DescribeMorePrices(FieldList&) const {}

  void OnShown() override;

 private:
  static constexpr float kStepFill = 0.167f;

  void SetDefaultValues();
  void ShowStat(int stat);
  const territory::StatLevel& LevelNames(int slot) const {
    return territory::StatLevelOf(number_, category_, slot);
  }

  int number_;
  int category_;
  std::array<std::int32_t, territory::kSlots> amount_;
  // The balance read at the latest purchase attempt; nothing reads it back.
  std::int32_t money = 0;
  std::array<float, territory::kSlots> floats_{};
};

// A panel of one territory number and category, made with no arguments as the scene adds it.
template <int kNumber, int kCategory>
class UpgradePanelOf final : public UpgradePanel {
 public:
  UpgradePanelOf() : UpgradePanel(kNumber, kCategory) {}
};

// The panels under the class names the game knows them by (kUpgradePanelNames).
using NAmericaone_product = UpgradePanelOf<territory::kFirstTerritory, territory::kProduct>;
using NAmericaone_delivery = UpgradePanelOf<territory::kFirstTerritory, territory::kDelivery>;
using NAmericaone_security = UpgradePanelOf<territory::kFirstTerritory, territory::kSecurity>;
using NAmericatwo_product = UpgradePanelOf<territory::kSecondTerritory, territory::kProduct>;
using NAmericatwo_security = UpgradePanelOf<territory::kSecondTerritory, territory::kSecurity>;

// The second-territory delivery panel declares six more prices, per continent other than
// North America; its purchases charge the common three, as on every other panel, so these
// are never read.
class NAmericatwo_delivery final : public UpgradePanel {
 public:
  std::int32_t Spackagecost = 0;
  std::int32_t Scookcost = 0;
  std::int32_t Svancost = 0;
  std::int32_t Epackagecost = 0;
  std::int32_t Ecookcost = 0;
  std::int32_t Evancost = 0;

  NAmericatwo_delivery() : UpgradePanel(territory::kSecondTerritory, territory::kDelivery) {}

 protected:
  void DescribeMorePrices(FieldList& f) const override {
    f.Add("Spackagecost", Spackagecost);
    f.Add("Scookcost", Scookcost);
    f.Add("Svancost", Svancost);
    f.Add("Epackagecost", Epackagecost);
    f.Add("Ecookcost", Ecookcost);
    f.Add("Evancost", Evancost);
  }
};

}  // namespace turf
