#pragma once

#include <array>
#include <cstdint>

#include "platform/Component.h"
#include "territories/Territories.h"

namespace turf {

class FillBar;
class Label;

// What the scene gives a panel of one category, by the names the game knows them by: nine
// bars, three prices (each serves all three continents) and nine labels. Slots run North
// America stat 1, 2, 3, then South America, then Europe.
struct ProductElements {
  FillBar* seedupgradeimg = nullptr;
  FillBar* waterupgradeimg = nullptr;
  FillBar* plantupgradeimg = nullptr;
  FillBar* Sseedupgradeimg = nullptr;
  FillBar* Swaterupgradeimg = nullptr;
  FillBar* Splantupgradeimg = nullptr;
  FillBar* Eseedupgradeimg = nullptr;
  FillBar* Ewaterupgradeimg = nullptr;
  FillBar* Eplantupgradeimg = nullptr;
  std::int32_t seedcost = 0;
  std::int32_t watercost = 0;
  std::int32_t plantcost = 0;
  Label* seedamounttxt = nullptr;
  Label* wateramounttxt = nullptr;
  Label* plantamounttxt = nullptr;
  Label* Sseedamounttxt = nullptr;
  Label* Swateramounttxt = nullptr;
  Label* Splantamounttxt = nullptr;
  Label* Eseedamounttxt = nullptr;
  Label* Ewateramounttxt = nullptr;
  Label* Eplantamounttxt = nullptr;
  static constexpr int kCategory = territory::kProduct;
};

struct DeliveryElements {
  FillBar* packageupgradeimg = nullptr;
  FillBar* cookupgradeimg = nullptr;
  FillBar* vanupgradeimg = nullptr;
  FillBar* Spackageupgradeimg = nullptr;
  FillBar* Scookupgradeimg = nullptr;
  FillBar* Svanupgradeimg = nullptr;
  FillBar* Epackageupgradeimg = nullptr;
  FillBar* Ecookupgradeimg = nullptr;
  FillBar* Evanupgradeimg = nullptr;
  std::int32_t packagecost = 0;
  std::int32_t cookcost = 0;
  std::int32_t vancost = 0;
  Label* packageamounttxt = nullptr;
  Label* cookamounttxt = nullptr;
  Label* vanamounttxt = nullptr;
  Label* Spackageamounttxt = nullptr;
  Label* Scookamounttxt = nullptr;
  Label* Svanamounttxt = nullptr;
  Label* Epackageamounttxt = nullptr;
  Label* Ecookamounttxt = nullptr;
  Label* Evanamounttxt = nullptr;
  static constexpr int kCategory = territory::kDelivery;
};

struct SecurityElements {
  FillBar* armupgradeimg = nullptr;
  FillBar* gangstaupgradeimg = nullptr;
  FillBar* carupgradeimg = nullptr;
  FillBar* Sarmupgradeimg = nullptr;
  FillBar* Sgangstaupgradeimg = nullptr;
  FillBar* Scarupgradeimg = nullptr;
  FillBar* Earmupgradeimg = nullptr;
  FillBar* Egangstaupgradeimg = nullptr;
  FillBar* Ecarupgradeimg = nullptr;
  std::int32_t armcost = 0;
  std::int32_t gangstacost = 0;
  std::int32_t carcost = 0;
  Label* armsamounttxt = nullptr;
  Label* gangstaamounttxt = nullptr;
  Label* carsamounttxt = nullptr;
  Label* Sarmsamounttxt = nullptr;
  Label* Sgangstaamounttxt = nullptr;
  Label* Scarsamounttxt = nullptr;
  Label* Earmsamounttxt = nullptr;
  Label* Egangstaamounttxt = nullptr;
  Label* Ecarsamounttxt = nullptr;
  static constexpr int kCategory = territory::kSecurity;
};

// The same fields reached by slot, so one implementation serves every category.
template <class Elements>
struct ElementMembers {
  std::array<FillBar * Elements::*, territory::kSlots> bars;
  std::array<std::int32_t Elements::*, territory::kStatsPerCategory> prices;
  std::array<Label * Elements::*, territory::kSlots> labels;
};

template <class Elements>
inline constexpr ElementMembers<Elements> kElementMembers{};

template <>
inline constexpr ElementMembers<ProductElements> kElementMembers<ProductElements>{
    {&ProductElements::seedupgradeimg, &ProductElements::waterupgradeimg,
     &ProductElements::plantupgradeimg, &ProductElements::Sseedupgradeimg,
     &ProductElements::Swaterupgradeimg, &ProductElements::Splantupgradeimg,
     &ProductElements::Eseedupgradeimg, &ProductElements::Ewaterupgradeimg,
     &ProductElements::Eplantupgradeimg},
    {&ProductElements::seedcost, &ProductElements::watercost, &ProductElements::plantcost},
    {&ProductElements::seedamounttxt, &ProductElements::wateramounttxt,
     &ProductElements::plantamounttxt, &ProductElements::Sseedamounttxt,
     &ProductElements::Swateramounttxt, &ProductElements::Splantamounttxt,
     &ProductElements::Eseedamounttxt, &ProductElements::Ewateramounttxt,
     &ProductElements::Eplantamounttxt}};

template <>
inline constexpr ElementMembers<DeliveryElements> kElementMembers<DeliveryElements>{
    {&DeliveryElements::packageupgradeimg, &DeliveryElements::cookupgradeimg,
     &DeliveryElements::vanupgradeimg, &DeliveryElements::Spackageupgradeimg,
     &DeliveryElements::Scookupgradeimg, &DeliveryElements::Svanupgradeimg,
     &DeliveryElements::Epackageupgradeimg, &DeliveryElements::Ecookupgradeimg,
     &DeliveryElements::Evanupgradeimg},
    {&DeliveryElements::packagecost, &DeliveryElements::cookcost, &DeliveryElements::vancost},
    {&DeliveryElements::packageamounttxt, &DeliveryElements::cookamounttxt,
     &DeliveryElements::vanamounttxt, &DeliveryElements::Spackageamounttxt,
     &DeliveryElements::Scookamounttxt, &DeliveryElements::Svanamounttxt,
     &DeliveryElements::Epackageamounttxt, &DeliveryElements::Ecookamounttxt,
     &DeliveryElements::Evanamounttxt}};

template <>
inline constexpr ElementMembers<SecurityElements> kElementMembers<SecurityElements>{
    {&SecurityElements::armupgradeimg, &SecurityElements::gangstaupgradeimg,
     &SecurityElements::carupgradeimg, &SecurityElements::Sarmupgradeimg,
     &SecurityElements::Sgangstaupgradeimg, &SecurityElements::Scarupgradeimg,
     &SecurityElements::Earmupgradeimg, &SecurityElements::Egangstaupgradeimg,
     &SecurityElements::Ecarupgradeimg},
    {&SecurityElements::armcost, &SecurityElements::gangstacost, &SecurityElements::carcost},
    {&SecurityElements::armsamounttxt, &SecurityElements::gangstaamounttxt,
     &SecurityElements::carsamounttxt, &SecurityElements::Sarmsamounttxt,
     &SecurityElements::Sgangstaamounttxt, &SecurityElements::Scarsamounttxt,
     &SecurityElements::Earmsamounttxt, &SecurityElements::Egangstaamounttxt,
     &SecurityElements::Ecarsamounttxt}};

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
  void DescribeOperations(OperationList& ops) override;

 protected:
  static constexpr int kCategory = Elements::kCategory;
  static constexpr float kStepFill = 0.167f;
  static constexpr int kNorthAmerica = territory::kNorthAmerica;
  static constexpr int kSouthAmerica = territory::kSouthAmerica;
  static constexpr int kEurope = territory::kEurope;

  explicit UpgradePanel(int number);

  // The purchase of `stat` (0..2 in the category) on `continent`, at the stat's price.
  void Buy(int continent, int stat);
  // Fields a member declares beyond the common forty go right after the three prices.
  virtual void DescribeMorePrices(FieldList&) const {}

  void OnShown() override;

 private:
  void SetDefaultValues();
  void ShowStat(int stat);
  void Purchase(int slot);

  int number_;
  std::array<std::int32_t, territory::kSlots> amount_;
  std::int32_t money = 0;
  std::array<float, territory::kSlots> floats_{};
};

extern template class UpgradePanel<ProductElements>;
extern template class UpgradePanel<DeliveryElements>;
extern template class UpgradePanel<SecurityElements>;

// First territories of every continent.
class NAmericaone_product : public UpgradePanel<ProductElements> {
 public:
  NAmericaone_product() : UpgradePanel(territory::kFirstTerritory) {}
  std::string_view TypeName() const override { return "NAmericaone_product"; }
  void IncraseSeeds() { Buy(kNorthAmerica, 0); }
  void IncraseWater() { Buy(kNorthAmerica, 1); }
  void IncrasePlant() { Buy(kNorthAmerica, 2); }
  void SIncraseSeeds() { Buy(kSouthAmerica, 0); }
  void SIncraseWater() { Buy(kSouthAmerica, 1); }
  void SIncrasePlant() { Buy(kSouthAmerica, 2); }
  void EIncraseSeeds() { Buy(kEurope, 0); }
  void EIncraseWater() { Buy(kEurope, 1); }
  void EIncrasePlant() { Buy(kEurope, 2); }
};

class NAmericaone_delivery : public UpgradePanel<DeliveryElements> {
 public:
  NAmericaone_delivery() : UpgradePanel(territory::kFirstTerritory) {}
  std::string_view TypeName() const override { return "NAmericaone_delivery"; }
  void IncrasePackage() { Buy(kNorthAmerica, 0); }
  void IncraseCook() { Buy(kNorthAmerica, 1); }
  void IncraseVan() { Buy(kNorthAmerica, 2); }
  void SIncrasePackage() { Buy(kSouthAmerica, 0); }
  void SIncraseCook() { Buy(kSouthAmerica, 1); }
  void SIncraseVan() { Buy(kSouthAmerica, 2); }
  void EIncrasePackage() { Buy(kEurope, 0); }
  void EIncraseCook() { Buy(kEurope, 1); }
  void EIncraseVan() { Buy(kEurope, 2); }
};

class NAmericaone_security : public UpgradePanel<SecurityElements> {
 public:
  NAmericaone_security() : UpgradePanel(territory::kFirstTerritory) {}
  std::string_view TypeName() const override { return "NAmericaone_security"; }
  void IncraseArms() { Buy(kNorthAmerica, 0); }
  void IncraseGangsta() { Buy(kNorthAmerica, 1); }
  void IncraseCars() { Buy(kNorthAmerica, 2); }
  void SIncraseArms() { Buy(kSouthAmerica, 0); }
  void SIncraseGangsta() { Buy(kSouthAmerica, 1); }
  void SIncraseCars() { Buy(kSouthAmerica, 2); }
  void EIncraseArms() { Buy(kEurope, 0); }
  void EIncraseGangsta() { Buy(kEurope, 1); }
  void EIncraseCars() { Buy(kEurope, 2); }
};

// Second territories of every continent.
class NAmericatwo_product : public UpgradePanel<ProductElements> {
 public:
  NAmericatwo_product() : UpgradePanel(territory::kSecondTerritory) {}
  std::string_view TypeName() const override { return "NAmericatwo_product"; }
  void IncraseNtwoSeeds() { Buy(kNorthAmerica, 0); }
  void IncraseNtwoWater() { Buy(kNorthAmerica, 1); }
  void IncraseNtwoPlant() { Buy(kNorthAmerica, 2); }
  void SIncraseNtwoSeeds() { Buy(kSouthAmerica, 0); }
  void SIncraseNtwoWater() { Buy(kSouthAmerica, 1); }
  void SIncraseNtwoPlant() { Buy(kSouthAmerica, 2); }
  void EIncraseNtwoSeeds() { Buy(kEurope, 0); }
  void EIncraseNtwoWater() { Buy(kEurope, 1); }
  void EIncraseNtwoPlant() { Buy(kEurope, 2); }
};

class NAmericatwo_delivery : public UpgradePanel<DeliveryElements> {
 public:
  // Prices the scene may set per continent; the purchases charge the common three, as on
  // every other panel, so these are never read.
  std::int32_t Spackagecost = 0;
  std::int32_t Scookcost = 0;
  std::int32_t Svancost = 0;
  std::int32_t Epackagecost = 0;
  std::int32_t Ecookcost = 0;
  std::int32_t Evancost = 0;

  NAmericatwo_delivery() : UpgradePanel(territory::kSecondTerritory) {}
  std::string_view TypeName() const override { return "NAmericatwo_delivery"; }
  void IncraseNtwoPackage() { Buy(kNorthAmerica, 0); }
  void IncraseNtwoCook() { Buy(kNorthAmerica, 1); }
  void IncraseNtwoVan() { Buy(kNorthAmerica, 2); }
  void SIncraseNtwoPackage() { Buy(kSouthAmerica, 0); }
  void SIncraseNtwoCook() { Buy(kSouthAmerica, 1); }
  void SIncraseNtwoVan() { Buy(kSouthAmerica, 2); }
  void EIncraseNtwoPackage() { Buy(kEurope, 0); }
  void EIncraseNtwoCook() { Buy(kEurope, 1); }
  void EIncraseNtwoVan() { Buy(kEurope, 2); }

 protected:
  void DescribeMorePrices(FieldList& f) const override;
};

class NAmericatwo_security : public UpgradePanel<SecurityElements> {
 public:
  NAmericatwo_security() : UpgradePanel(territory::kSecondTerritory) {}
  std::string_view TypeName() const override { return "NAmericatwo_security"; }
  void IncraseNtwoArms() { Buy(kNorthAmerica, 0); }
  void IncraseNtwoGangsta() { Buy(kNorthAmerica, 1); }
  void IncraseNtwoCars() { Buy(kNorthAmerica, 2); }
  void SIncraseNtwoArms() { Buy(kSouthAmerica, 0); }
  void SIncraseNtwoGangsta() { Buy(kSouthAmerica, 1); }
  void SIncraseNtwoCars() { Buy(kSouthAmerica, 2); }
  void EIncraseNtwoArms() { Buy(kEurope, 0); }
  void EIncraseNtwoGangsta() { Buy(kEurope, 1); }
  void EIncraseNtwoCars() { Buy(kEurope, 2); }
};

}  // namespace turf
