#pragma once

#include "platform/DrawnFrame.h"

namespace turf::web {

// Turns the scene's music player into sound through the page's Web Audio: the theme plays
// while the audio player with the theme clip is playing, as on the desktop. The theme is made
// by the shared synthesis the first time it is wanted, at the page's own sample rate. Browsers
// let sound start only once the player has touched the page; until then the page holds the
// theme and starts it at the first tap or key.
class PageMusic {
 public:
  // With `muted` (the top bar's sound switch off), the theme keeps its place, silent.
  void Sync(const DrawnFrame& frame, bool muted);

 private:
  bool handed_ = false;
  bool wanted_ = false;
  int startedFor_ = -1;
  float volume_ = -1;
  std::uint64_t generation_ = ~std::uint64_t{0};
};

}  // namespace turf::web
