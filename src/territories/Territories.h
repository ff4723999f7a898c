#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// What the territory screens share: the continents, the two territories of each, the three
// categories of three stats, and every name their levels, panels and territories go by,
// spelt out in tables so that a search for any of them lands on its row.
namespace turf::territory {

// Continent index, as stored under "MySelection"; every per-continent list uses this order.
inline constexpr int kNorthAmerica = 0;
inline constexpr int kSouthAmerica = 1;
inline constexpr int kEurope = 2;
inline constexpr int kContinents = 3;

// Territory number, as stored under "Continent" (any non-zero value means the second).
inline constexpr int kFirstTerritory = 0;
inline constexpr int kSecondTerritory = 1;
inline constexpr int kTerritoryNumbers = 2;

// Categories, in the order the continent map checks them.
inline constexpr int kProduct = 0;
inline constexpr int kDelivery = 1;
inline constexpr int kSecurity = 2;
inline constexpr int kCategories = 3;

inline constexpr int kStatsPerCategory = 3;
// A category panel holds its three stats on each continent: slot = continent * 3 + stat.
inline constexpr int kSlots = kContinents * kStatsPerCategory;
inline constexpr int kTopLevel = 6;
inline constexpr int kTerritories = kContinents * kTerritoryNumbers;

constexpr int Slot(int continent, int stat) {
  return continent * kStatsPerCategory + stat;
}
// Territories in the order North America 1, North America 2, South America 1, … Europe 2.
constexpr int TerritoryIndex(int continent, int number) {
  return continent * kTerritoryNumbers + number;
}

// The word each stat's row on a territory page is named and captioned by, the key word of its
// saved level ("Cooks", where the purchases say "Cook").
struct StatWords {
  std::string_view key;
};

inline constexpr std::array<std::array<StatWords, kStatsPerCategory>, kCategories> kStats{{
    {{{"Seeds"}, {"Water"}, {"Plant"}}},
    {{{"Package"}, {"Cooks"}, {"Vans"}}},
    {{{"Arms"}, {"Gangsta"}, {"Cars"}}},
}};

// The level a panel stores for a key it finds missing, and the level its fields hold from
// creation until its first showing replaces them (security starts its fields one higher).
inline constexpr std::array<std::int32_t, kCategories> kSeededLevel{3, 2, 1};
inline constexpr std::array<std::int32_t, kCategories> kCreationLevel{3, 2, 2};

// Every stat level of the game and the names it goes by, one row a level: its territory
// number, category, continent and stat (0..2 in the category), the purchase that raises it,
// the key it is saved under and the continent map's working copy of it. The rows run by
// territory number, then category, then continent, then stat, the order every list of levels
// uses; RowsInLevelOrder below refuses to compile a row out of place. The purchase names
// carry the continent's prefix (none, S, E) and, on the second territory, Ntwo after Incrase;
// the keys use the plural key word (Cooks, Vans) where the purchases use the stem.
struct StatLevel {
  int number;
  int category;
  int continent;
  int stat;
  std::string_view purchase;
  std::string_view key;
  std::string_view mapField;
};

inline constexpr int kStatLevels = kTerritoryNumbers * kCategories * kSlots;

inline constexpr std::array<StatLevel, kStatLevels> kStatLevelNames{{
    {kFirstTerritory, kProduct, kNorthAmerica, 0, "IncraseSeeds", "NAmerica1Seeds", "N1seed"},
    {kFirstTerritory, kProduct, kNorthAmerica, 1, "IncraseWater", "NAmerica1Water", "N1water"},
    {kFirstTerritory, kProduct, kNorthAmerica, 2, "IncrasePlant", "NAmerica1Plant", "N1plant"},
    {kFirstTerritory, kProduct, kSouthAmerica, 0, "SIncraseSeeds", "SAmerica1Seeds", "S1seed"},
    {kFirstTerritory, kProduct, kSouthAmerica, 1, "SIncraseWater", "SAmerica1Water", "S1water"},
    {kFirstTerritory, kProduct, kSouthAmerica, 2, "SIncrasePlant", "SAmerica1Plant", "S1plant"},
    {kFirstTerritory, kProduct, kEurope, 0, "EIncraseSeeds", "Europe1Seeds", "E1seed"},
    {kFirstTerritory, kProduct, kEurope, 1, "EIncraseWater", "Europe1Water", "E1water"},
    {kFirstTerritory, kProduct, kEurope, 2, "EIncrasePlant", "Europe1Plant", "E1plant"},
    {kFirstTerritory, kDelivery, kNorthAmerica, 0, "IncrasePackage", "NAmerica1Package",
     "N1package"},
    {kFirstTerritory, kDelivery, kNorthAmerica, 1, "IncraseCook", "NAmerica1Cooks", "N1cook"},
    {kFirstTerritory, kDelivery, kNorthAmerica, 2, "IncraseVan", "NAmerica1Vans", "N1van"},
    {kFirstTerritory, kDelivery, kSouthAmerica, 0, "SIncrasePackage", "SAmerica1Package",
     "S1package"},
    {kFirstTerritory, kDelivery, kSouthAmerica, 1, "SIncraseCook", "SAmerica1Cooks", "S1cook"},
    {kFirstTerritory, kDelivery, kSouthAmerica, 2, "SIncraseVan", "SAmerica1Vans", "S1van"},
    {kFirstTerritory, kDelivery, kEurope, 0, "EIncrasePackage", "Europe1Package", "E1package"},
    {kFirstTerritory, kDelivery, kEurope, 1, "EIncraseCook", "Europe1Cooks", "E1cook"},
    {kFirstTerritory, kDelivery, kEurope, 2, "EIncraseVan", "Europe1Vans", "E1van"},
    {kFirstTerritory, kSecurity, kNorthAmerica, 0, "IncraseArms", "NAmerica1Arms", "N1arms"},
    {kFirstTerritory, kSecurity, kNorthAmerica, 1, "IncraseGangsta", "NAmerica1Gangsta",
     "N1gangsta"},
    {kFirstTerritory, kSecurity, kNorthAmerica, 2, "IncraseCars", "NAmerica1Cars", "N1cars"},
    {kFirstTerritory, kSecurity, kSouthAmerica, 0, "SIncraseArms", "SAmerica1Arms", "S1arms"},
    {kFirstTerritory, kSecurity, kSouthAmerica, 1, "SIncraseGangsta", "SAmerica1Gangsta",
     "S1gangsta"},
    {kFirstTerritory, kSecurity, kSouthAmerica, 2, "SIncraseCars", "SAmerica1Cars", "S1cars"},
    {kFirstTerritory, kSecurity, kEurope, 0, "EIncraseArms", "Europe1Arms", "E1arms"},
    {kFirstTerritory, kSecurity, kEurope, 1, "EIncraseGangsta", "Europe1Gangsta", "E1gangsta"},
    {kFirstTerritory, kSecurity, kEurope, 2, "EIncraseCars", "Europe1Cars", "E1cars"},
    {kSecondTerritory, kProduct, kNorthAmerica, 0, "IncraseNtwoSeeds", "NAmerica2Seeds", "N2seed"},
    {kSecondTerritory, kProduct, kNorthAmerica, 1, "IncraseNtwoWater", "NAmerica2Water", "N2water"},
    {kSecondTerritory, kProduct, kNorthAmerica, 2, "IncraseNtwoPlant", "NAmerica2Plant", "N2plant"},
    {kSecondTerritory, kProduct, kSouthAmerica, 0, "SIncraseNtwoSeeds", "SAmerica2Seeds", "S2seed"},
    {kSecondTerritory, kProduct, kSouthAmerica, 1, "SIncraseNtwoWater", "SAmerica2Water",
     "S2water"},
    {kSecondTerritory, kProduct, kSouthAmerica, 2, "SIncraseNtwoPlant", "SAmerica2Plant",
     "S2plant"},
    {kSecondTerritory, kProduct, kEurope, 0, "EIncraseNtwoSeeds", "Europe2Seeds", "E2seed"},
    {kSecondTerritory, kProduct, kEurope, 1, "EIncraseNtwoWater", "Europe2Water", "E2water"},
    {kSecondTerritory, kProduct, kEurope, 2, "EIncraseNtwoPlant", "Europe2Plant", "E2plant"},
    {kSecondTerritory, kDelivery, kNorthAmerica, 0, "IncraseNtwoPackage", "NAmerica2Package",
     "N2package"},
    {kSecondTerritory, kDelivery, kNorthAmerica, 1, "IncraseNtwoCook", "NAmerica2Cooks", "N2cook"},
    {kSecondTerritory, kDelivery, kNorthAmerica, 2, "IncraseNtwoVan", "NAmerica2Vans", "N2van"},
    {kSecondTerritory, kDelivery, kSouthAmerica, 0, "SIncraseNtwoPackage", "SAmerica2Package",
     "S2package"},
    {kSecondTerritory, kDelivery, kSouthAmerica, 1, "SIncraseNtwoCook", "SAmerica2Cooks", "S2cook"},
    {kSecondTerritory, kDelivery, kSouthAmerica, 2, "SIncraseNtwoVan", "SAmerica2Vans", "S2van"},
    {kSecondTerritory, kDelivery, kEurope, 0, "EIncraseNtwoPackage", "Europe2Package", "E2package"},
    {kSecondTerritory, kDelivery, kEurope, 1, "EIncraseNtwoCook", "Europe2Cooks", "E2cook"},
    {kSecondTerritory, kDelivery, kEurope, 2, "EIncraseNtwoVan", "Europe2Vans", "E2van"},
    {kSecondTerritory, kSecurity, kNorthAmerica, 0, "IncraseNtwoArms", "NAmerica2Arms", "N2arms"},
    {kSecondTerritory, kSecurity, kNorthAmerica, 1, "IncraseNtwoGangsta", "NAmerica2Gangsta",
     "N2gangsta"},
    {kSecondTerritory, kSecurity, kNorthAmerica, 2, "IncraseNtwoCars", "NAmerica2Cars", "N2cars"},
    {kSecondTerritory, kSecurity, kSouthAmerica, 0, "SIncraseNtwoArms", "SAmerica2Arms", "S2arms"},
    {kSecondTerritory, kSecurity, kSouthAmerica, 1, "SIncraseNtwoGangsta", "SAmerica2Gangsta",
     "S2gangsta"},
    {kSecondTerritory, kSecurity, kSouthAmerica, 2, "SIncraseNtwoCars", "SAmerica2Cars", "S2cars"},
    {kSecondTerritory, kSecurity, kEurope, 0, "EIncraseNtwoArms", "Europe2Arms", "E2arms"},
    {kSecondTerritory, kSecurity, kEurope, 1, "EIncraseNtwoGangsta", "Europe2Gangsta", "E2gangsta"},
    {kSecondTerritory, kSecurity, kEurope, 2, "EIncraseNtwoCars", "Europe2Cars", "E2cars"},
}};

// The fields an upgrade panel shows a slot through, named as tools know them: per category,
// continent and stat, the bar, the level, the label and the float. Both territory numbers use
// the same names. Security says "arm" and "car" on the bar, "arms" and "cars" on the rest.
struct UpgradeSlotFields {
  int category;
  int continent;
  int stat;
  std::string_view bar;
  std::string_view level;
  std::string_view label;
  std::string_view floatField;
};

inline constexpr std::array<UpgradeSlotFields, kCategories * kSlots> kUpgradeSlotFields{{
    {kProduct, kNorthAmerica, 0, "seedupgradeimg", "seedamount", "seedamounttxt", "seedfloat"},
    {kProduct, kNorthAmerica, 1, "waterupgradeimg", "wateramount", "wateramounttxt", "waterfloat"},
    {kProduct, kNorthAmerica, 2, "plantupgradeimg", "plantamount", "plantamounttxt", "plantfloat"},
    {kProduct, kSouthAmerica, 0, "Sseedupgradeimg", "Sseedamount", "Sseedamounttxt", "Sseedfloat"},
    {kProduct, kSouthAmerica, 1, "Swaterupgradeimg", "Swateramount", "Swateramounttxt",
     "Swaterfloat"},
    {kProduct, kSouthAmerica, 2, "Splantupgradeimg", "Splantamount", "Splantamounttxt",
     "Splantfloat"},
    {kProduct, kEurope, 0, "Eseedupgradeimg", "Eseedamount", "Eseedamounttxt", "Eseedfloat"},
    {kProduct, kEurope, 1, "Ewaterupgradeimg", "Ewateramount", "Ewateramounttxt", "Ewaterfloat"},
    {kProduct, kEurope, 2, "Eplantupgradeimg", "Eplantamount", "Eplantamounttxt", "Eplantfloat"},
    {kDelivery, kNorthAmerica, 0, "packageupgradeimg", "packageamount", "packageamounttxt",
     "packagefloat"},
    {kDelivery, kNorthAmerica, 1, "cookupgradeimg", "cookamount", "cookamounttxt", "cookfloat"},
    {kDelivery, kNorthAmerica, 2, "vanupgradeimg", "vanamount", "vanamounttxt", "vanfloat"},
    {kDelivery, kSouthAmerica, 0, "Spackageupgradeimg", "Spackageamount", "Spackageamounttxt",
     "Spackagefloat"},
    {kDelivery, kSouthAmerica, 1, "Scookupgradeimg", "Scookamount", "Scookamounttxt", "Scookfloat"},
    {kDelivery, kSouthAmerica, 2, "Svanupgradeimg", "Svanamount", "Svanamounttxt", "Svanfloat"},
    {kDelivery, kEurope, 0, "Epackageupgradeimg", "Epackageamount", "Epackageamounttxt",
     "Epackagefloat"},
    {kDelivery, kEurope, 1, "Ecookupgradeimg", "Ecookamount", "Ecookamounttxt", "Ecookfloat"},
    {kDelivery, kEurope, 2, "Evanupgradeimg", "Evanamount", "Evanamounttxt", "Evanfloat"},
    {kSecurity, kNorthAmerica, 0, "armupgradeimg", "armsamount", "armsamounttxt", "armsfloat"},
    {kSecurity, kNorthAmerica, 1, "gangstaupgradeimg", "gangstaamount", "gangstaamounttxt",
     "gangstafloat"},
    {kSecurity, kNorthAmerica, 2, "carupgradeimg", "carsamount", "carsamounttxt", "carsfloat"},
    {kSecurity, kSouthAmerica, 0, "Sarmupgradeimg", "Sarmsamount", "Sarmsamounttxt", "Sarmsfloat"},
    {kSecurity, kSouthAmerica, 1, "Sgangstaupgradeimg", "Sgangstaamount", "Sgangstaamounttxt",
     "Sgangstafloat"},
    {kSecurity, kSouthAmerica, 2, "Scarupgradeimg", "Scarsamount", "Scarsamounttxt", "Scarsfloat"},
    {kSecurity, kEurope, 0, "Earmupgradeimg", "Earmsamount", "Earmsamounttxt", "Earmsfloat"},
    {kSecurity, kEurope, 1, "Egangstaupgradeimg", "Egangstaamount", "Egangstaamounttxt",
     "Egangstafloat"},
    {kSecurity, kEurope, 2, "Ecarupgradeimg", "Ecarsamount", "Ecarsamounttxt", "Ecarsfloat"},
}};

// The price fields of each category, by stat: one price serves all three continents.
inline constexpr std::array<std::array<std::string_view, kStatsPerCategory>, kCategories>
    kUpgradePriceFields{{
        {"seedcost", "watercost", "plantcost"},
        {"packagecost", "cookcost", "vancost"},
        {"armcost", "gangstacost", "carcost"},
    }};

// The upgrade panels by territory number and category, under the names tools know them by.
inline constexpr std::array<std::array<std::string_view, kCategories>, kTerritoryNumbers>
    kUpgradePanelNames{{
        {"NAmericaone_product", "NAmericaone_delivery", "NAmericaone_security"},
        {"NAmericatwo_product", "NAmericatwo_delivery", "NAmericatwo_security"},
    }};

constexpr int StatLevelIndex(int number, int category, int slot) {
  return (number * kCategories + category) * kSlots + slot;
}
constexpr const StatLevel& StatLevelOf(int number, int category, int slot) {
  return kStatLevelNames[StatLevelIndex(number, category, slot)];
}
constexpr const UpgradeSlotFields& SlotFieldsOf(int category, int slot) {
  return kUpgradeSlotFields[category * kSlots + slot];
}

namespace detail {
constexpr bool RowsInLevelOrder() {
  for (int i = 0; i < kStatLevels; ++i) {
    const StatLevel& row = kStatLevelNames[i];
    if (StatLevelIndex(row.number, row.category, Slot(row.continent, row.stat)) != i) return false;
  }
  for (int i = 0; i < kCategories * kSlots; ++i) {
    const UpgradeSlotFields& row = kUpgradeSlotFields[i];
    if (row.category * kSlots + Slot(row.continent, row.stat) != i) return false;
  }
  return true;
}
static_assert(RowsInLevelOrder(), "a name row stands out of level order");

// A family of names read off the rows above, by territory number, category and slot.
struct LevelName {
  std::string_view text;
  constexpr std::string_view view() const { return text; }
};
using SlotNames = std::array<LevelName, kSlots>;
constexpr std::array<std::array<SlotNames, kCategories>, kTerritoryNumbers> PerLevel(
    std::string_view StatLevel::*column) {
  std::array<std::array<SlotNames, kCategories>, kTerritoryNumbers> all{};
  for (const StatLevel& row : kStatLevelNames) {
    all[row.number][row.category][Slot(row.continent, row.stat)] = {row.*column};
  }
  return all;
}
}  // namespace detail

// The level keys ("SAmerica2Cooks") and the continent map's working copies ("S1seed", "E2cars").
inline constexpr auto kLevelKeys = detail::PerLevel(&StatLevel::key);
inline constexpr auto kMapLevelNames = detail::PerLevel(&StatLevel::mapField);

// Per territory, in territory order: its progress counter and its conquest marker. The
// families abbreviate South America as "SA" here.
struct TerritoryKeys {
  std::string_view progress;
  std::string_view conquered;
};
inline constexpr std::array<TerritoryKeys, kTerritories> kTerritoryKeys{{
    {"N1progressamount", "N1Conquered"},
    {"N2progressamount", "N2Conquered"},
    {"SA1progressamount", "SA1Conquered"},
    {"SA2progressamount", "SA2Conquered"},
    {"E1progressamount", "E1Conquered"},
    {"E2progressamount", "E2Conquered"},
}};

// Completion markers by territory number, category and continent. South America 1's security
// marker follows the pattern of the others: "SSDone" is used by nothing else.
inline constexpr std::array<std::array<std::array<std::string_view, kContinents>, kCategories>,
                            kTerritoryNumbers>
    kCompletionMarkers{{
        {{{"NPDone", "SPDone", "EPDone"},
          {"NDDone", "SDDone", "EDDone"},
          {"NSDone", "SSDone", "ESDone"}}},
        {{{"NP2Done", "SP2Done", "EP2Done"},
          {"ND2Done", "SD2Done", "ED2Done"},
          {"NS2Done", "SS2Done", "ES2Done"}}},
    }};

inline constexpr std::string_view kCompletionValue = "Done";
inline constexpr std::string_view kConquestValue = "done";
inline constexpr std::string_view kStreetRuler = "19th Street";

}  // namespace turf::territory
