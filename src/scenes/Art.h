/*
 * Fixes the string keys for pictures and the theme clip as compile-time views of literals, which
 * stay valid for the whole program and need no set-up before use.
 */
#pragma once

#include <string_view>

// The names of the game's pictures. The desktop program draws each of them by code.
namespace turf::art {

inline constexpr std::string_view kSplash = "splash";
inline constexpr std::string_view kLoading[3] = {"loading0", "loading1", "loading2"};
// Same order as kBattle (na, sa, eu), so one index from 0 to 2 picks a matching pair; reorder both
// together.
inline constexpr std::string_view kBackdrop[3] = {"backdrop_na", "backdrop_sa", "backdrop_eu"};
inline constexpr std::string_view kTick = "tick";
inline constexpr std::string_view kNotYet = "tick_empty";
inline constexpr std::string_view kTabOpen = "tab_open";
inline constexpr std::string_view kTabClosed = "tab_closed";
inline constexpr std::string_view kStar = "star";
inline constexpr std::string_view kWorld = "world";
inline constexpr std::string_view kBattle[3] = {"battle_na", "battle_sa", "battle_eu"};
inline constexpr std::string_view kVictory = "victory";
inline constexpr std::string_view kDefeat = "defeat";
inline constexpr std::string_view kIcon = "icon";

inline constexpr std::string_view kThemeClip = "theme";

}  // namespace turf::art
