#pragma once

#include "render/Viewport.h"

namespace turf::web {

// What the page tells about its screen beyond the canvas's size: the safe-area insets (a
// phone's notch and home bar, env(safe-area-inset-*) with viewport-fit=cover) in canvas pixels,
// and how many canvas pixels make a CSS pixel.
struct PageScreen {
  render::Insets insets;
  float pixelsPerPoint = 1;
};

PageScreen ReadPageScreen();

}  // namespace turf::web
