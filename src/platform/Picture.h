#pragma once

#include <string>

namespace turf {

// A handle to one of the game's own images, known by name. The desktop program owns the
// pixels (most are drawn by code); the core only passes names around.
struct Picture {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const Picture&) const = default;
};

}  // namespace turf
