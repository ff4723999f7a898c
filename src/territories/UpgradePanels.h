#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/Component.h"
#include "territories/Territories.h"

namespace turf {

class FillBar;
class Label;

// The stats of each category, one row a stat, in slot order: the stem of its bar and price
// fields, the stem of its level, label and float fields (security says "arm" and "car" for
// the first, "arms" and "cars" for the second), the word its purchases end in, and its place
// in the category. Every upgrade-panel field and operation name is joined from these words
// and a continent's prefix, in the rows below, and nowhere else.
#define TURF_PRODUCT_STATS(STAT, ...)       \
  STAT(seed, seed, Seeds, 0, __VA_ARGS__)   \
  STAT(water, water, Water, 1, __VA_ARGS__) \
  STAT(plant, plant, Plant, 2, __VA_ARGS__)
#define TURF_DELIVERY_STATS(STAT, ...)            \
  STAT(package, package, Package, 0, __VA_ARGS__) \
  STAT(cook, cook, Cook, 1, __VA_ARGS__)          \
  STAT(van, van, Van, 2, __VA_ARGS__)
#define TURF_SECURITY_STATS(STAT, ...)            \
  STAT(arm, arms, Arms, 0, __VA_ARGS__)           \
  STAT(gangsta, gangsta, Gangsta, 1, __VA_ARGS__) \
  STAT(car, cars, Cars, 2, __VA_ARGS__)

// The continents, in continent-index order, by the prefix their fields and purchases carry;
// the other continents are those after North America.
#define TURF_UPGRADE_CONTINENTS(EACH, ...) \
  EACH(, 0, __VA_ARGS__) TURF_UPGRADE_OTHER_CONTINENTS(EACH, __VA_ARGS__)
#define TURF_UPGRADE_OTHER_CONTINENTS(EACH, ...) EACH(S, 1, __VA_ARGS__) EACH(E, 2, __VA_ARGS__)

// Runs SLOT(element, field, word, stat, prefix, continent, extra) over the nine slots of a
// category in slot order: North America stat 1, 2, 3, then South America, then Europe.
#define TURF_UPGRADE_SLOTS(STATS, SLOT, ...) \
  TURF_UPGRADE_CONTINENTS(TURF_UPGRADE_CONTINENT_SLOTS, STATS, SLOT, __VA_ARGS__)
#define TURF_UPGRADE_CONTINENT_SLOTS(P, c, STATS, SLOT, ...) STATS(SLOT, P, c, __VA_ARGS__)

#define TURF_UPGRADE_BAR(element, field, word, s, P, c, ...) \
  FillBar* P##element##upgradeimg = nullptr;
#define TURF_UPGRADE_PRICE(element, field, word, s, ...) std::int32_t element##cost = 0;
#define TURF_UPGRADE_LABEL(element, field, word, s, P, c, ...) Label* P##field##amounttxt = nullptr;
#define TURF_UPGRADE_BAR_AT(element, field, word, s, P, c, Self) &Self::P##element##upgradeimg,
#define TURF_UPGRADE_PRICE_AT(element, field, word, s, Self) &Self::element##cost,
#define TURF_UPGRADE_LABEL_AT(element, field, word, s, P, c, Self) &Self::P##field##amounttxt,
#define TURF_UPGRADE_BAR_NAME(element, field, word, s, P, c, ...) #P #element "upgradeimg",
#define TURF_UPGRADE_PRICE_NAME(element, field, word, s, ...) #element "cost",
#define TURF_UPGRADE_LEVEL_NAME(element, field, word, s, P, c, ...) #P #field "amount",
#define TURF_UPGRADE_LABEL_NAME(element, field, word, s, P, c, ...) #P #field "amounttxt",
#define TURF_UPGRADE_FLOAT_NAME(element, field, word, s, P, c, ...) #P #field "float",

// The fields of one category's panels, reached by slot (bars, labels) or stat (prices).
template <class Elements>
struct ElementMembers {
  std::array<FillBar * Elements::*, territory::kSlots> bars;
  std::array<std::int32_t Elements::*, territory::kStatsPerCategory> prices;
  std::array<Label * Elements::*, territory::kSlots> labels;
};

// The names tools know one category's fields by, per family, in slot (or stat) order.
struct UpgradeFieldNames {
  std::array<std::string_view, territory::kSlots> bars;
  std::array<std::string_view, territory::kStatsPerCategory> prices;
  std::array<std::string_view, territory::kSlots> levels, labels, floats;
};

// What the scene gives a panel of one category, by the names the game knows them by: nine
// bars, three prices (each serves all three continents) and nine labels, declared, reached by
// slot and named from the category's stat rows.
#define TURF_UPGRADE_ELEMENTS(Name, STATS, category)                     \
  struct Name {                                                          \
    TURF_UPGRADE_SLOTS(STATS, TURF_UPGRADE_BAR)                          \
    STATS(TURF_UPGRADE_PRICE, )                                          \
    TURF_UPGRADE_SLOTS(STATS, TURF_UPGRADE_LABEL)                        \
    static constexpr int kCategory = category;                           \
    static constexpr ElementMembers<Name> Members() {                    \
      return {{TURF_UPGRADE_SLOTS(STATS, TURF_UPGRADE_BAR_AT, Name)},    \
              {STATS(TURF_UPGRADE_PRICE_AT, Name)},                      \
              {TURF_UPGRADE_SLOTS(STATS, TURF_UPGRADE_LABEL_AT, Name)}}; \
    }                                                                    \
    static constexpr UpgradeFieldNames kFieldNames{                      \
        {TURF_UPGRADE_SLOTS(STATS, TURF_UPGRADE_BAR_NAME)},              \
        {STATS(TURF_UPGRADE_PRICE_NAME, )},                              \
        {TURF_UPGRADE_SLOTS(STATS, TURF_UPGRADE_LEVEL_NAME)},            \
        {TURF_UPGRADE_SLOTS(STATS, TURF_UPGRADE_LABEL_NAME)},            \
        {TURF_UPGRADE_SLOTS(STATS, TURF_UPGRADE_FLOAT_NAME)}};           \
  };

TURF_UPGRADE_ELEMENTS(ProductElements, TURF_PRODUCT_STATS, territory::kProduct)
TURF_UPGRADE_ELEMENTS(DeliveryElements, TURF_DELIVERY_STATS, territory::kDelivery)
TURF_UPGRADE_ELEMENTS(SecurityElements, TURF_SECURITY_STATS, territory::kSecurity)

// The nine purchases of a panel, declared and listed in slot order: the continent's prefix,
// "Incrase", then NTWO (empty on the first territory, Ntwo on the second), then the stat's
// word (SIncraseNtwoSeeds).
#define TURF_UPGRADE_PURCHASE(element, field, word, s, P, c, NTWO) \
  void P##Incrase##NTWO##word() {                                  \
    Buy(c, s);                                                     \
  }
#define TURF_UPGRADE_PURCHASE_ENTRY(element, field, word, s, P, c, NTWO) \
  ops.Add(#P "Incrase" #NTWO #word, this,                                \
          &std::remove_pointer_t<decltype(this)>::P##Incrase##NTWO##word);
#define TURF_UPGRADE_PURCHASES(STATS, NTWO)                      \
 public:                                                         \
  TURF_UPGRADE_SLOTS(STATS, TURF_UPGRADE_PURCHASE, NTWO)         \
  void DescribeOperations(OperationList& ops) override {         \
    TURF_UPGRADE_SLOTS(STATS, TURF_UPGRADE_PURCHASE_ENTRY, NTWO) \
  }

// An upgrade panel: the three stats of one category on all three continents, for one
// territory number. Each showing stores the category default under every one of its nine
// level keys that is missing, then loads the nine levels onto bars (level / 6) and labels
// ("n/6"). A purchase checks the level limit and the balance, writes the reduced balance,
// then the raised level, then adds 0.167 to the bar and relabels it.
template <class Elements>
class UpgradePanel : public Component, public Elements {
 public:
  using Fields = Elements;

  void DescribeFields(FieldList& f) const override;
  // The level of a slot as the purchases check it.
  const std::int32_t& Level(int slot) const { return amount_[slot]; }

 protected:
  static constexpr int kCategory = Elements::kCategory;
  static constexpr float kStepFill = 0.167f;

  explicit UpgradePanel(int number);

  // The purchase of `stat` (0..2 in the category) on `continent`, at the stat's price.
  void Buy(int continent, int stat);
  // Fields a member declares beyond the common forty go right after the three prices.
  virtual void DescribeMorePrices(FieldList&) const {}

  void OnShown() override;

 private:
  void SetDefaultValues();
  void ShowStat(int stat);

  int number_;
  std::array<std::int32_t, territory::kSlots> amount_;
  // The balance read at the latest purchase attempt; nothing reads it back.
#define TURF_UPGRADE_BALANCE(X) X(private, std::int32_t, money, 0)
  TURF_DECLARE_FIELDS(TURF_UPGRADE_BALANCE)
  std::array<float, territory::kSlots> floats_{};
};

extern template class UpgradePanel<ProductElements>;
extern template class UpgradePanel<DeliveryElements>;
extern template class UpgradePanel<SecurityElements>;

// One upgrade panel class: its name (which is also the name tools know it by), its category's
// elements and stat rows, its territory number and the word its purchases insert (none on the
// first territory, Ntwo on the second).
#define TURF_UPGRADE_PANEL(Name, Elements, STATS, number, NTWO)  \
  class Name : public UpgradePanel<Elements> {                   \
   public:                                                       \
    Name() : UpgradePanel(number) {}                             \
    std::string_view TypeName() const override { return #Name; } \
    TURF_UPGRADE_PURCHASES(STATS, NTWO)                          \
  };

// First territories of every continent.
TURF_UPGRADE_PANEL(NAmericaone_product, ProductElements, TURF_PRODUCT_STATS,
                   territory::kFirstTerritory, )
TURF_UPGRADE_PANEL(NAmericaone_delivery, DeliveryElements, TURF_DELIVERY_STATS,
                   territory::kFirstTerritory, )
TURF_UPGRADE_PANEL(NAmericaone_security, SecurityElements, TURF_SECURITY_STATS,
                   territory::kFirstTerritory, )

// Second territories of every continent.
TURF_UPGRADE_PANEL(NAmericatwo_product, ProductElements, TURF_PRODUCT_STATS,
                   territory::kSecondTerritory, Ntwo)
TURF_UPGRADE_PANEL(NAmericatwo_security, SecurityElements, TURF_SECURITY_STATS,
                   territory::kSecondTerritory, Ntwo)

// Prices the scene may set per continent other than North America (Spackagecost … Evancost),
// in slot order; the purchases charge the common three, as on every other panel, so these are
// never read.
#define TURF_CONTINENT_PRICES(STATS, EACH) \
  TURF_UPGRADE_OTHER_CONTINENTS(TURF_UPGRADE_CONTINENT_SLOTS, STATS, EACH, )
#define TURF_CONTINENT_PRICE(element, field, word, s, P, c, ...) std::int32_t P##element##cost = 0;
#define TURF_CONTINENT_PRICE_ENTRY(element, field, word, s, P, c, ...) \
  f.Add(#P #element "cost", P##element##cost);

class NAmericatwo_delivery : public UpgradePanel<DeliveryElements> {
 public:
  TURF_CONTINENT_PRICES(TURF_DELIVERY_STATS, TURF_CONTINENT_PRICE)

  NAmericatwo_delivery() : UpgradePanel(territory::kSecondTerritory) {}
  std::string_view TypeName() const override { return "NAmericatwo_delivery"; }
  TURF_UPGRADE_PURCHASES(TURF_DELIVERY_STATS, Ntwo)

 protected:
  void DescribeMorePrices(FieldList& f) const override {
    TURF_CONTINENT_PRICES(TURF_DELIVERY_STATS, TURF_CONTINENT_PRICE_ENTRY)
  }
};

}  // namespace turf
