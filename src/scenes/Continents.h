#pragma once

#include <array>
#include <string_view>

#include "territories/Territories.h"

// How the screens call the continents, in continent-index order.
namespace turf::continents {

// As the player reads them.
inline constexpr std::array<std::string_view, territory::kContinents> kNames{
    "North America", "South America", "Europe"};

// The prefix of the operations that act on each continent: none for North America, S, E
// (IncreaseArm, SIncreaseArm, EIncreaseArm).
inline constexpr std::array<std::string_view, territory::kContinents> kOperationPrefixes{"", "S",
                                                                                         "E"};

}  // namespace turf::continents
