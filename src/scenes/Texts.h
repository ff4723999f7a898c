#pragma once

#include <string_view>

// Words the feedback shows: the captions of a Buy and the reasons a purchase is refused.
namespace turf::texts {

inline constexpr std::string_view kBuy = "Buy";
inline constexpr std::string_view kMax = "MAX";
inline constexpr std::string_view kNeed = "Need $";
inline constexpr std::string_view kMaxedOut = "Maxed out";
inline constexpr std::string_view kNotEnoughMoney = "Not enough money";
inline constexpr std::string_view kEarned = "+1";

}  // namespace turf::texts
