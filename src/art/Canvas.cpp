/*
 * Draws simple shapes in software into a byte buffer. A shape hands Shade a bounding box and a
 * function telling how much of a pixel it covers; Shade cuts the box to the image, asks at pixel
 * centres and passes non-zero answers to Blend, which mixes the colour in. VerticalGradient calls
 * Blend row by row, while Fill and ClipToRoundedRect write the bytes directly. Only the pixels
 * last between calls, so a later shape lies over an earlier one.
 */
#include "art/Canvas.h"

#include <algorithm>
#include <cmath>

namespace turf::render {

namespace {

float Clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Clamped before the cast, so a value slightly past 255 cannot wrap round to a dark byte.
std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::lrint(std::clamp(v, 0.0f, 255.0f)));
}

}  // namespace

// Each step is reversible, so two different seeds never give the same number; seed 0 gives 0.
std::uint32_t Scatter(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

Color Mix(Color a, Color b, float t) {
  t = Clamp01(t);
  auto lerp = [t](std::uint8_t p, std::uint8_t q) {
    return ToByte(static_cast<float>(p) + (static_cast<float>(q) - static_cast<float>(p)) * t);
  };
  return Color{lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height * 4), 0) {}

// There is no range check here, unlike Blend: x and y must lie inside the image.
Color Canvas::At(int x, int y) const {
  const std::uint8_t* p = &pixels_[static_cast<std::size_t>((y * width_ + x) * 4)];
  return Color{p[0], p[1], p[2], p[3]};
}

void Canvas::Blend(int x, int y, Color c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float sa = static_cast<float>(c.a) / 255.0f * Clamp01(coverage);
  if (sa <= 0) return;
  std::uint8_t* p = &pixels_[static_cast<std::size_t>((y * width_ + x) * 4)];
  if (sa >= 1) {
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 255;
    return;
  }
  const float da = static_cast<float>(p[3]) / 255.0f;
  // Straight alpha needs the division by `oa`, which is above 0 because `sa` is. On an empty pixel
  // the colour stays undimmed and only alpha drops; white at half coverage over opaque black gives
  // 127.5, rounded to 128.
  const float oa = sa + da * (1 - sa);
  auto channel = [&](std::uint8_t s, std::uint8_t d) {
    return ToByte((static_cast<float>(s) * sa + static_cast<float>(d) * da * (1 - sa)) / oa);
  };
  p[0] = channel(c.r, p[0]);
  p[1] = channel(c.g, p[1]);
  p[2] = channel(c.b, p[2]);
  p[3] = ToByte(oa * 255.0f);
}

template <class Coverage>
void Canvas::Shade(float x0, float y0, float x1, float y1, Color color, Coverage coverage) {
  // Rounded outwards so partly covered border pixels are visited, then cut to the image, so shapes
  // may hang over its edges.
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
  const int ix1 = std::min(width_, static_cast<int>(std::ceil(x1)));
  const int iy1 = std::min(height_, static_cast<int>(std::ceil(y1)));
  for (int y = iy0; y < iy1; ++y) {
    for (int x = ix0; x < ix1; ++x) {
      const float c = coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      if (c > 0) Blend(x, y, color, c);
    }
  }
}

void Canvas::Fill(Color color) {
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = color.r;
    pixels_[i + 1] = color.g;
    pixels_[i + 2] = color.b;
    pixels_[i + 3] = color.a;
  }
}

void Canvas::VerticalGradient(float y0, float y1, Color top, Color bottom) {
  // At least 1, so an empty or reversed range never divides by zero.
  const float span = std::max(y1 - y0, 1.0f);
  const int iy0 = std::max(0, static_cast<int>(y0));
  const int iy1 = std::min(height_, static_cast<int>(std::ceil(y1)));
  for (int y = iy0; y < iy1; ++y) {
    const Color row = Mix(top, bottom, (static_cast<float>(y) + 0.5f - y0) / span);
    for (int x = 0; x < width_; ++x) Blend(x, y, row, 1);
  }
}

void Canvas::FillRect(float x, float y, float w, float h, Color color) {
  Shade(x, y, x + w, y + h, color, [&](float px, float py) {
    // The overlap of pixel and rectangle along x: with x = 3.25 and a wide rectangle, pixel 3 gets
    // 4 - 3.25 = 0.75.
    const float cx = Clamp01(std::min(px + 0.5f - x, x + w - (px - 0.5f)));
    const float cy = Clamp01(std::min(py + 0.5f - y, y + h - (py - 0.5f)));
    return cx * cy;
  });
}

void Canvas::FillRoundedRect(float x, float y, float w, float h, float radius, Color color) {
  // The cap keeps `hx` and `hy` from going negative. They span an inner rectangle, and a pixel's
  // distance from it is compared with the radius, which rounds the corners.
  radius = std::min({radius, w / 2, h / 2});
  const float hx = w / 2 - radius;
  const float hy = h / 2 - radius;
  const float mx = x + w / 2;
  const float my = y + h / 2;
  Shade(x, y, x + w, y + h, color, [&](float px, float py) {
    const float qx = std::max(std::abs(px - mx) - hx, 0.0f);
    const float qy = std::max(std::abs(py - my) - hy, 0.0f);
    return Clamp01(radius - std::sqrt(qx * qx + qy * qy) + 0.5f);
  });
}

void Canvas::ClipToRoundedRect(float x, float y, float w, float h, float radius) {
  radius = std::min({radius, w / 2, h / 2});
  const float hx = w / 2 - radius;
  const float hy = h / 2 - radius;
  const float mx = x + w / 2;
  const float my = y + h / 2;
  // Visits the whole image, since the pixels to clear lie outside the rectangle. It scales alpha
  // once and sets no lasting clip, so it belongs after the drawing.
  for (int py = 0; py < height_; ++py) {
    for (int px = 0; px < width_; ++px) {
      const float qx = std::max(std::abs(static_cast<float>(px) + 0.5f - mx) - hx, 0.0f);
      const float qy = std::max(std::abs(static_cast<float>(py) + 0.5f - my) - hy, 0.0f);
      const float keep = Clamp01(radius - std::sqrt(qx * qx + qy * qy) + 0.5f);
      std::uint8_t& a = pixels_[static_cast<std::size_t>((py * width_ + px) * 4 + 3)];
      a = ToByte(static_cast<float>(a) * keep);
    }
  }
}

void Canvas::FillCircle(float cx, float cy, float r, Color color) {
  Shade(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1, color,
        [&](float px, float py) { return Clamp01(r - std::hypot(px - cx, py - cy) + 0.5f); });
}

void Canvas::Ring(float cx, float cy, float r, float thickness, Color color) {
  Shade(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1, color, [&](float px, float py) {
    const float d = std::hypot(px - cx, py - cy);
    // `r` is the outer edge: radius 56 with thickness 6 covers 50 to 56, centred on 53.
    return Clamp01(thickness / 2 - std::abs(d - (r - thickness / 2)) + 0.5f);
  });
}

void Canvas::FillCapsule(Point a, Point b, float r, Color color) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  // The floor avoids dividing by zero when both ends meet; the capsule is then a plain disc.
  const float len2 = std::max(dx * dx + dy * dy, 1e-6f);
  Shade(std::min(a.x, b.x) - r - 1, std::min(a.y, b.y) - r - 1, std::max(a.x, b.x) + r + 1,
        std::max(a.y, b.y) + r + 1, color, [&](float px, float py) {
          const float t = Clamp01(((px - a.x) * dx + (py - a.y) * dy) / len2);
          return Clamp01(r - std::hypot(px - (a.x + t * dx), py - (a.y + t * dy)) + 0.5f);
        });
}

void Canvas::FillPolygon(const std::vector<Point>& pts, Color color) {
  if (pts.size() < 3) return;
  float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
  for (const Point& p : pts) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  auto inside = [&](float px, float py) {
    bool in = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const Point& a = pts[i];
      const Point& b = pts[j];
      // One end must be above the sample and the other not, so a shared corner counts once and
      // level edges never reach the division.
      if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  };
  Shade(x0, y0, x1, y1, color, [&](float px, float py) {
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy) {
      for (int sx = 0; sx < 4; ++sx) {
        if (inside(px - 0.375f + 0.25f * static_cast<float>(sx),
                   py - 0.375f + 0.25f * static_cast<float>(sy))) {
          ++hits;
        }
      }
    }
    return static_cast<float>(hits) / 16.0f;
  });
}

void Canvas::Glow(float cx, float cy, float r, Color color) {
  Shade(cx - r, cy - r, cx + r, cy + r, color, [&](float px, float py) {
    // Squared for a soft tail: halfway out, coverage is 0.25.
    const float t = 1 - std::hypot(px - cx, py - cy) / r;
    return t <= 0 ? 0.0f : t * t;
  });
}

}  // namespace turf::render
