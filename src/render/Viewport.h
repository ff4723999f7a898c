#pragma once

#include "platform/Geometry.h"

namespace turf::render {

// How far outside a control's edge a finger may land and still reach it, in the screen's own
// points (CSS pixels in the browser, the window's points on the desktop): a fingertip's miss.
inline constexpr float kTouchSlopPoints = 8;

// The edges of a screen a frame keeps clear of (a phone's notch, its home bar), in output
// pixels.
struct Insets {
  float top = 0;
  float right = 0;
  float bottom = 0;
  float left = 0;
};

// Where the reference frame lands in the window's pixels. The frame is 720 wide and as tall as
// the screen's shape asks, from 1280 (16:9) up to 1680 (21:9, a tall phone), so a tall phone
// is filled; it is scaled to fit whole inside the screen less its insets, centred, with bars
// where the screen is wider than 9:16 (a tablet, a desktop, landscape) or taller than 21:9.
struct Viewport {
  float scale = 1;
  float offsetX = 0;
  float offsetY = 0;
  int pixelWidth = 0;
  int pixelHeight = 0;
  // The frame's height in reference units (Engine::SetFrameHeight takes it).
  float frameHeight = kReferenceHeight;

  static Viewport Fit(int pixelWidth, int pixelHeight, const Insets& insets = {});

  // A reference-frame rectangle in output pixels.
  Rect ToPixels(const Rect& reference) const;
  // A point in output pixels back in reference units.
  void ToReference(float px, float py, float& x, float& y) const;
  // A length in output pixels in reference units.
  float ToReference(float pixels) const { return pixels / scale; }
  // Whether a point in reference units lies on the frame.
  bool OnFrame(float x, float y) const {
    return x >= 0 && y >= 0 && x < kReferenceWidth && y < frameHeight;
  }
  // The frame itself in output pixels.
  Rect Frame() const { return ToPixels(Rect{0, 0, kReferenceWidth, frameHeight}); }
};

}  // namespace turf::render
