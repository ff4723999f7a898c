#pragma once

#include <string>

namespace turf::app {

// Paints the game's icon at 256 x 256 into a PNG (the desktop entry's icon is made this way at
// build time). False with `error` set on failure.
bool WriteIcon(const std::string& path, std::string& error);

}  // namespace turf::app
