#pragma once

#include <array>
#include <string_view>

#include "territories/Territories.h"

// How the screens call the continents, in continent-index order.
namespace turf::continents {

// As the player reads them.
inline constexpr std::array<std::string_view, territory::kContinents> kNames{
    "North America", "South America", "Europe"};

}  // namespace turf::continents
