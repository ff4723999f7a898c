#include <cmath>
#include <vector>

#include "art/PaintingRecipes.h"
#include "scenes/Palette.h"

namespace turf::render::recipes {

namespace {

std::vector<Point> StarPoints(float cx, float cy, float outer, float inner) {
  std::vector<Point> pts;
  for (int i = 0; i < 10; ++i) {
    const float r = (i % 2 == 0) ? outer : inner;
    const float a = -1.5707964f + static_cast<float>(i) * 0.62831855f;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return pts;
}

// Outlines of the continents on a 480 x 360 map, roughly where a globe flattened puts them.
const std::vector<Point> kNorthAmerica = {{40, 70},   {110, 50},  {190, 56},  {200, 90},
                                          {170, 120}, {150, 160}, {120, 176}, {110, 200},
                                          {92, 180},  {70, 130},  {40, 110}};
const std::vector<Point> kSouthAmerica = {{120, 206}, {160, 214}, {180, 240}, {166, 282},
                                          {146, 320}, {132, 330}, {128, 290}, {114, 246}};
const std::vector<Point> kEurope = {{226, 70},  {262, 58},  {290, 66}, {286, 96},
                                    {262, 112}, {236, 110}, {224, 92}};
const std::vector<Point> kAfrica = {{228, 124}, {278, 120}, {300, 150}, {290, 200},
                                    {270, 250}, {252, 256}, {240, 210}, {222, 160}};
const std::vector<Point> kAsia = {{292, 60},  {380, 46},  {450, 70},  {440, 120},
                                  {400, 150}, {360, 170}, {330, 150}, {300, 120}};
const std::vector<Point> kAustralia = {{380, 236}, {420, 226}, {444, 250}, {430, 276}, {394, 276}};

}  // namespace

Canvas Tick(bool done) {
  Canvas c(128, 128);
  if (done) {
    c.FillCircle(64, 64, 56, palette::kMint);
    c.Ring(64, 64, 56, 5, Color{40, 140, 100, 255});
    c.FillCapsule({36, 66}, {56, 86}, 8, palette::kText);
    c.FillCapsule({56, 86}, {94, 44}, 8, palette::kText);
  } else {
    c.FillCircle(64, 64, 56, Color{12, 10, 18, 170});
    c.Ring(64, 64, 56, 6, palette::kTextDim);
  }
  return c;
}

Canvas Tab(bool open) {
  Canvas c(256, 96);
  if (open) {
    c.FillRoundedRect(0, 0, 256, 96, 22, palette::kBrassDark);
    c.FillRoundedRect(4, 4, 248, 88, 18, palette::kBrass);
    c.FillRoundedRect(10, 8, 236, 30, 14, Color{255, 230, 160, 90});
  } else {
    c.FillRoundedRect(0, 0, 256, 96, 22, palette::kTextDim);
    // A closed tab is only not selected: a plain raised face that invites a tap.
    c.FillRoundedRect(4, 4, 248, 88, 18, palette::kPanelLight);
    c.FillRoundedRect(10, 8, 236, 30, 14, Color{255, 255, 255, 24});
  }
  return c;
}

Canvas Star() {
  Canvas c(128, 128);
  c.Glow(64, 66, 64, Color{255, 210, 90, 90});
  c.FillPolygon(StarPoints(64, 68, 60, 26), palette::kBrassDark);
  c.FillPolygon(StarPoints(64, 68, 50, 21), palette::kBrass);
  c.FillPolygon(StarPoints(60, 60, 22, 9), Color{255, 240, 190, 150});
  return c;
}

Canvas World() {
  Canvas c(480, 360);
  c.VerticalGradient(0, 360, Color{14, 22, 44, 255}, Color{8, 10, 24, 255});
  for (int i = 1; i < 8; ++i)
    c.FillRect(static_cast<float>(i) * 60, 0, 1, 360, Color{80, 110, 170, 40});
  for (int i = 1; i < 6; ++i)
    c.FillRect(0, static_cast<float>(i) * 60, 480, 1, Color{80, 110, 170, 40});
  const Color other{58, 52, 76, 255};
  for (const auto* land : {&kAfrica, &kAsia, &kAustralia}) c.FillPolygon(*land, other);
  // The three continents the game is fought over shine in brass.
  for (const auto* land : {&kNorthAmerica, &kSouthAmerica, &kEurope}) {
    c.FillPolygon(*land, palette::kBrassDark);
  }
  const Point marks[] = {{120, 110}, {146, 260}, {256, 86}};
  for (const Point& p : marks) {
    c.Glow(p.x, p.y, 26, Color{236, 72, 120, 140});
    c.FillCircle(p.x, p.y, 6, palette::kNeon);
  }
  return c;
}

namespace {

// The icon's picture on its 256 grid, scaled by `s` from (x, y): the moon and the towers, on
// their ground from the towers' feet down to `groundEnd` (canvas pixels).
void IconPicture(Canvas& c, float s, float x, float y, float groundEnd) {
  c.FillCircle(x + 172 * s, y + 82 * s, 30 * s, Color{250, 236, 206, 255});
  const float base = 206;
  const float blocks[][3] = {{28, 40, 70},   {66, 30, 110}, {94, 36, 50},
                             {128, 28, 130}, {154, 34, 80}, {188, 40, 40}};
  for (const auto& b : blocks) {
    c.FillRect(x + b[0] * s, y + (base - b[2]) * s, (b[1] - 3) * s, b[2] * s, palette::kBrass);
    // Two columns of dark windows tell the towers apart.
    for (float wy = base - b[2] + 10; wy < base - 12; wy += 16) {
      for (float wx : {b[0] + 6, b[0] + b[1] - 15}) {
        c.FillRect(x + wx * s, y + wy * s, 6 * s, 8 * s, palette::kBrassDark);
      }
    }
  }
  c.FillRect(x + 139 * s, y + (base - 150) * s, 6 * s, 20 * s, palette::kBrass);
  const float ground = y + base * s;
  c.FillRect(0, ground, static_cast<float>(c.width()), groundEnd - ground, palette::kBrassDark);
}

constexpr Color kIconTop{30, 14, 48, 255};
constexpr Color kIconBottom{150, 40, 96, 255};

}  // namespace

Canvas Icon(int size) {
  Canvas c(size, size);
  // Laid out on a 256 grid and painted straight at the asked size, so small icons stay sharp.
  const float s = static_cast<float>(size) / 256.0f;
  c.VerticalGradient(0, 256 * s, kIconTop, kIconBottom);
  IconPicture(c, s, 0, 0, 256 * s);
  c.ClipToRoundedRect(6 * s, 6 * s, 244 * s, 244 * s, 48 * s);
  return c;
}

Canvas MaskableIcon(int size) {
  Canvas c(size, size);
  // A launcher cuts the icon to its own shape and keeps at least the middle circle, 80% across:
  // the background reaches every edge, the picture shrinks to stand inside that circle.
  const float full = static_cast<float>(size);
  const float s = full * 0.7f / 256.0f;
  const float at = (full - 256 * s) / 2;
  c.VerticalGradient(0, full, kIconTop, kIconBottom);
  IconPicture(c, s, at, at, full);
  return c;
}

}  // namespace turf::render::recipes
