#pragma once

#include <optional>
#include <string_view>

#include "art/Canvas.h"

namespace turf::render {

// Paints the picture the game knows by `name` (the names of scenes/Art.h); nothing for a name
// without a painting, which the renderer then shows as a neutral placeholder.
std::optional<Canvas> PaintPicture(std::string_view name);

}  // namespace turf::render
