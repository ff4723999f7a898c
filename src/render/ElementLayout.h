#pragma once

#include <cstdint>

#include "platform/DrawnFrame.h"
#include "platform/Geometry.h"

// Where each part of an element goes in output pixels, and the few colours no element gives.
// Every painter of a DrawnFrame lays elements out through here, so the desktop program and the
// browser put the same thing in the same place.
namespace turf::render {

inline constexpr Color kLetterbox{6, 5, 9, 255};
// A picture a painter has no painting for: a plain crossed box, so the screen still works.
inline constexpr Color kMissingPicture{92, 92, 100, 255};
inline constexpr Color kMissingPictureLines{60, 60, 66, 255};

// Corner radii and the input's inner margin, in reference units.
inline constexpr float kButtonCorner = 14;
inline constexpr float kInputCorner = 10;
inline constexpr float kInputPadding = 18;

// A text size in reference units as whole output pixels (below 1: not drawn).
int PixelSize(float referenceSize, float scale);

// A line of text `width` x `height` pixels in `box`: at its own size unless too wide, then
// scaled down to the box's width; centred upright, placed across as `align` says, on a whole
// pixel.
Rect PlaceText(float width, float height, const Rect& box, Label::Align align);

// The part of a picture `width` x `height` pixels that is drawn over `at`: the whole picture,
// squeezed as today's screens lay it out, unless `at` is taller for its width than the
// picture (a backdrop on a tall phone's frame): then a middle strip as wide as keeps the
// picture's shape, its sides cut off, rather than a stretched one.
Rect PictureSource(float width, float height, const Rect& at);

// The filled share of a fill bar drawn at `r`.
Rect FilledPart(const Rect& r, float share, FillBar::Direction direction);

// The part of an input at `r` its text is laid out in.
Rect InputTextBox(const Rect& r, float scale);
// The faded colour of an input's placeholder.
Color PlaceholderColor(Color textColor);
// The caret of an input at `r`: after the text `placed` (as PlaceText put it) or at the start
// of `box` when there is none.
Rect CaretRect(const Rect& r, const Rect& box, const Rect* placed, float scale);

}  // namespace turf::render
