#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace turf {

// Rounds to the nearest integer, ties to even (std::round would send 0.5 away from zero).
inline std::int32_t RoundTiesEven(float value) {
  return static_cast<std::int32_t>(std::nearbyint(value));
}

// An integer in plain decimal followed by a fixed suffix: "3/6", "10s", "37%".
inline std::string NumberText(std::int64_t value, std::string_view suffix) {
  std::string text = std::to_string(value);
  text.append(suffix);
  return text;
}

}  // namespace turf
