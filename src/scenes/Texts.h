#pragma once

#include <string_view>

// Words the feedback shows: the captions of a Buy (what it will do, told before the tap), a won
// battle, a conquered territory, the sound switch.
namespace turf::texts {

inline constexpr std::string_view kBuy = "Buy";
inline constexpr std::string_view kMax = "MAX";
inline constexpr std::string_view kNeed = "Need $";
inline constexpr std::string_view kEarned = "+1";
// Over the loading screen at the moment a battle is won.
inline constexpr std::string_view kWon = "Won!";
// On the continent map at the moment a territory's third category is counted: the title, and
// the words between the ruler's name and the territory's.
inline constexpr std::string_view kConquered = "Conquered!";
inline constexpr std::string_view kRules = " rules ";
// The sound switch's caption: a note, and whether sound plays.
inline constexpr std::string_view kSoundOn = "\u266A On";
inline constexpr std::string_view kSoundOff = "\u266A Off";

}  // namespace turf::texts
