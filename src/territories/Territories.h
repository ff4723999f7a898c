#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

// What the territory screens share: the continents, the two territories of each, the three
// categories of three stats and the saved keys of the territory families, built at compile
// time from a few words so that each is spelled once.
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

// The words one stat is known by in the save and on the continent map. The level key uses
// the plural key word ("Cooks"); the continent map's working copies use the stem of the
// upgrade panels' level fields ("cook", "arms"). The upgrade panels' own field and purchase
// names are joined in UpgradePanels.h.
struct StatWords {
  std::string_view key;
  std::string_view field;
};

inline constexpr std::array<std::array<StatWords, kStatsPerCategory>, kCategories> kStats{{
    {{{"Seeds", "seed"}, {"Water", "water"}, {"Plant", "plant"}}},
    {{{"Package", "package"}, {"Cooks", "cook"}, {"Vans", "van"}}},
    {{{"Arms", "arms"}, {"Gangsta", "gangsta"}, {"Cars", "cars"}}},
}};

// The level a panel stores for a key it finds missing, and the level its fields hold from
// creation until its first showing replaces them (security starts its fields one higher).
inline constexpr std::array<std::int32_t, kCategories> kSeededLevel{3, 2, 1};
inline constexpr std::array<std::int32_t, kCategories> kCreationLevel{3, 2, 2};

// A name joined from a few parts at compile time, kept in the binary like a literal.
class JoinedName {
 public:
  constexpr JoinedName() = default;
  constexpr JoinedName(std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) {
      for (char c : part) text_.at(size_++) = c;  // too long a name fails to compile
    }
  }
  constexpr std::string_view view() const { return {text_.data(), size_}; }

 private:
  std::array<char, 24> text_{};
  std::size_t size_ = 0;
};

using SlotNames = std::array<JoinedName, kSlots>;

namespace detail {
// One name per stat level of the game: a continent word, the territory digit and a stat word.
// Level keys join region word, digit and key word ("SAmerica2Cooks"); the continent map's
// working copies join letter, digit and field stem ("S1seed", "E2cars").
constexpr std::array<std::array<SlotNames, kCategories>, kTerritoryNumbers> PerLevel(
    std::array<std::string_view, kContinents> continentWord, std::string_view StatWords::*stem) {
  constexpr std::array<std::string_view, kTerritoryNumbers> digit{"1", "2"};
  std::array<std::array<SlotNames, kCategories>, kTerritoryNumbers> all{};
  for (int n = 0; n < kTerritoryNumbers; ++n) {
    for (int k = 0; k < kCategories; ++k) {
      for (int c = 0; c < kContinents; ++c) {
        for (int s = 0; s < kStatsPerCategory; ++s) {
          all[n][k][Slot(c, s)] = JoinedName{continentWord[c], digit[n], kStats[k][s].*stem};
        }
      }
    }
  }
  return all;
}
}  // namespace detail

inline constexpr auto kLevelKeys =
    detail::PerLevel({"NAmerica", "SAmerica", "Europe"}, &StatWords::key);
inline constexpr auto kMapLevelNames = detail::PerLevel({"N", "S", "E"}, &StatWords::field);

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
