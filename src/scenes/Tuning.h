#pragma once

#include <array>
#include <cstdint>

#include "territories/Territories.h"

// Every number that tunes the game, in one place, with the arithmetic that chose it. The scenes
// hand these to the components they build; every text that states one of them is built from
// it here, so a change here changes what the player reads too.
namespace turf::tuning {

// --- Money ----------------------------------------------------------------------------------

// What a new boss is handed when the name is confirmed ("Here is 700"): enough for the first
// territory's cheapest upgrades and a battle, far from enough for a whole territory (below).
inline constexpr std::int32_t kStartingMoney = 700;

// Prices of one upgrade level, by territory number, category and stat. Each price serves all
// three continents, and they rise from product to security and from the first territory to
// the second.
//
// A first territory takes 3 levels of each product stat (3 to 6), 4 of each delivery stat
// (2 to 6) and 5 of each security stat (1 to 6):
//   3 x (15 + 20 + 25) + 4 x (25 + 30 + 35) + 5 x (35 + 40 + 45) = 180 + 360 + 600 = 1140;
// a second territory
//   3 x (20 + 25 + 30) + 4 x (35 + 40 + 45) + 5 x (50 + 55 + 60) = 225 + 480 + 825 = 1530.
// All six: 3 x (1140 + 1530) = 8010. Less the 700 a new boss starts with, that is 7310 taps
// on "+1": at 4 taps a second 1828 s, about 30 minutes (41 at 3 taps a second, 24 at 5),
// plus some two minutes of loading screens (about four 4.8 s runs per territory) and the 216
// purchase taps.
inline constexpr std::int32_t kUpgradePrices[territory::kTerritoryNumbers][territory::kCategories]
                                            [territory::kStatsPerCategory] = {
                                                {{15, 20, 25}, {25, 30, 35}, {35, 40, 45}},
                                                {{20, 25, 30}, {35, 40, 45}, {50, 55, 60}},
};

// --- Battle preparation ---------------------------------------------------------------------

// The strength every battle starts from: the world map, a territory panel and the preparation
// reset it to this, and the game manager holds it before the first reset. With no
// preparation the meter starts this low, so winning takes some 6.5 taps a second (below).
inline constexpr std::int32_t kStartingStrength = 5;

// One kind of reinforcement: its price, how many a preparation allows and the strength each
// adds. Arms, gangsta and cars, in the order the preparation lists them.
struct Reinforcement {
  std::int32_t price;
  std::int32_t allowed;
  std::int32_t points;
};
// Everything through one prefix adds 2 x 7 + 3 x 8 + 2 x 9 = 14 + 24 + 18 = 56 to the starting
// 5. A full preparation (two arms, three gangsta, one car, which already ends it) costs
// 2 x 30 + 3 x 25 + 40 = 175, a quarter of the starting money: a real choice against upgrades,
// never out of reach.
inline constexpr std::array<Reinforcement, 3> kReinforcements{{
    {30, 2, 7},  // arms
    {25, 3, 8},  // gangsta
    {40, 2, 9},  // cars
}};

// The preparation ends as soon as the strength reaches this ("Reach 48 strength"). Five
// purchases reach at most 5 + 2 x 9 + 3 x 8 = 47, so it takes a sixth: the cheapest way there
// is two arms and three gangsta (43) and then a car (52), ending with time still left.
inline constexpr std::int32_t kStrengthToFight = 48;

// Seconds of each stage: the preparation's countdown and the battle's. The countdown bars show
// the time left against these.
inline constexpr float kPreparationSeconds = 10.0f;
inline constexpr float kBattleSeconds = 10.0f;

// --- Click battle ---------------------------------------------------------------------------

// The meter's upper bound, and the scale the percentage label and the points bar measure it
// against: equal, so the three meter displays stay in step.
inline constexpr float kMaxMeter = 100.0f;
inline constexpr float kMeterScale = 100.0f;
// A meter of this or more when the countdown ends wins: half the scale ("Hold 50%"). A full
// preparation's 48 is just short of it, so even then the battle takes tapping.
inline constexpr float kWinningMeter = 50.0f;

// The meter gains 0.7 a tap. A drain step comes on ticks of frames that are multiples of
// `interval` (11), about 4.5 a second at 60 frames a second; the meter loses 0.9 on a drain
// step once more than one step has passed since the last tap, so tapping faster than a drain
// step (about 5.5 a second) never loses meter and slower tapping loses some.
//
// Steady tapping at 60 frames a second, measured by tests/battle_tuning_test.cpp (the meter
// when the battle ended; 50 or more at the end of the countdown wins):
//   from  5 (no preparation):   8 taps/s 61.7 won, 7 -> 54.7 won, 6.5 -> 51.2 won,
//                               6 -> 47.7 lost, 5 -> 36.2 lost, 3 -> 12.3 lost,
//                               no taps -> drained to 0 and lost at frame 92 of 600
//   from 48 (full preparation): 3 taps/s 55.3 won, 2.5 -> 48.2 lost, 2 -> 40.2 lost,
//                               no taps -> 8.4 lost
//   from 52 (full preparation): 3 taps/s 59.3 won, 2.5 -> 52.2 won, 2 -> 44.2 lost
inline constexpr float kIncMeter = 0.7f;
inline constexpr float kDecMeter = 0.9f;
inline constexpr float kTimeBetweenClicks = 1.0f;
inline constexpr std::int32_t kDrainInterval = 11;

}  // namespace turf::tuning
