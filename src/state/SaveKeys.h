#pragma once

#include <string_view>

// The saved game is a flat set of keys in the preference store. These are the fixed ones; the
// per-territory families (levels, markers, counters) are spelled out in the tables that use them.
namespace turf::keys {

inline constexpr std::string_view kFirstTime = "firsttime";
inline constexpr std::string_view kMyName = "MyName";
inline constexpr std::string_view kCurrentMoney = "CurrentMoney";
inline constexpr std::string_view kMySelection = "MySelection";
inline constexpr std::string_view kContinent = "Continent";
inline constexpr std::string_view kFirstVictory = "FirstVictory";

}  // namespace turf::keys
