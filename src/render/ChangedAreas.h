#pragma once

#include <vector>

#include "platform/Geometry.h"

namespace turf::render {

class FrameSignature;

// Where the screen of `now` can differ from the screen of `before`, in output pixels: the old
// and new places of every element that changed, grown to take in whole any element there that
// cannot be drawn in part (as `before` was drawn: see FrameSignature::NoteDrawing). Drawing the
// scene clipped to these areas over the old screen gives the new one. `whole` when the two are not
// the same screen at all (another size, another scene, elements shown or hidden), or when the
// changes cover most of it anyway.
struct ChangedAreas {
  bool whole = false;
  std::vector<Rect> areas;  // whole pixels, inside the output, none overlapping another
};

ChangedAreas FindChanges(const FrameSignature& before, const FrameSignature& now, int pixelWidth,
                         int pixelHeight);

// Past this many separate areas they are merged into one, and past this share of the output a
// single drawing of everything is cheaper than clipped ones.
inline constexpr std::size_t kMostAreas = 4;
inline constexpr float kMostSharePart = 0.6f;

}  // namespace turf::render
