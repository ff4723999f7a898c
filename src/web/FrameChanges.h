#pragma once

#include <cstdint>
#include <vector>

#include "platform/DrawnFrame.h"
#include "platform/Geometry.h"
#include "render/Viewport.h"

namespace turf::web {

// What changed on screen since the frame last painted, from each element's look (every field
// of it, through ForEachField) and its place: nothing, everything, or one rectangle of output
// pixels that holds the old and new places of every element that changed. A still screen
// comes out as nothing, so the page's canvas is not touched at all.
class FrameChanges {
 public:
  enum class Verdict { Nothing, Area, Whole };

  // Compares `frame` as shown through `view` with what the last call saw, and keeps it.
  Verdict Take(const DrawnFrame& frame, const render::Viewport& view);
  // The area to paint again, for Verdict::Area.
  const Rect& area() const { return area_; }
  // The next Take answers Whole (the canvas was cleared, resized or never painted).
  void Forget() { items_.clear(), forgotten_ = true; }

 private:
  struct Seen {
    std::uint64_t digest = 0;
    Rect pixels;
  };
  std::vector<Seen> items_;
  std::vector<Seen> next_;
  std::uint64_t generation_ = ~std::uint64_t{0};
  bool forgotten_ = true;
  Rect area_;
};

}  // namespace turf::web
