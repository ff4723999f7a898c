/*
 * Paints whole scenes and two square result pictures from code alone. Each painter makes its own
 * Canvas, lays sky, lights, buildings, ground and figures over one another from back to front, and
 * returns it. The order of calls is therefore the depth order: moving a call changes what hides
 * what. Positions, sizes and lit windows come from hashing fixed seeds, so the same arguments give
 * the same picture on every run.
 */
#include <cmath>

#include "art/PaintingRecipes.h"
#include "scenes/Palette.h"

namespace turf::render::recipes {

namespace {

constexpr float W = static_cast<float>(kScreenW);
constexpr float H = static_cast<float>(kScreenH);

// Gives 0 to 0.9999 in steps of 1/10000, never 1, and the same value for the same seed.
float Unit(unsigned seed) {
  return static_cast<float>(Scatter(seed) % 10000) / 10000.0f;
}

Color WithAlpha(Color c, std::uint8_t a) {
  return Color{c.r, c.g, c.b, a};
}

// The three continents' moods: cold blue, warm dusk, teal old town.
struct Mood {
  Color skyTop, skyLow, far, near, light;
};
// Indexed by continent % 3, so the order here must match the continent numbers.
constexpr Mood kMoods[3] = {
    {{10, 14, 36, 255},
     {40, 60, 120, 255},
     {34, 40, 78, 255},
     {16, 18, 36, 255},
     {150, 200, 255, 255}},
    {{30, 12, 40, 255},
     {200, 90, 50, 255},
     {90, 40, 60, 255},
     {40, 18, 34, 255},
     {255, 190, 90, 255}},
    {{8, 24, 30, 255},
     {40, 110, 100, 255},
     {26, 60, 62, 255},
     {12, 26, 30, 255},
     {200, 255, 210, 255}},
};

void Rain(Canvas& c, int count, unsigned seed, Color color) {
  for (int i = 0; i < count; ++i) {
    // Each drop owns three seeds in a row, for x, y and length. The 30 pixels of spare width on
    // both sides keep the borders from thinning out, as drops slant to the left.
    const float x = Unit(seed + i * 3u) * (W + 60) - 30;
    const float y = Unit(seed + i * 3u + 1) * H;
    const float len = 10 + Unit(seed + i * 3u + 2) * 14;
    c.FillCapsule({x, y}, {x - len * 0.3f, y + len}, 0.6f, color);
  }
}

// The ground is opaque and hides whatever stands below `top`. Callers paint skylines first, with
// their feet slightly lower than `top`, so no gap shows, and add lamp posts and people afterwards.
void Street(Canvas& c, float top, Color glow) {
  c.VerticalGradient(top, H, Color{20, 16, 28, 255}, Color{6, 5, 10, 255});
  // Wet tarmac: the lights above smear into streaks.
  for (int i = 0; i < 18; ++i) {
    const float x = Unit(900u + i) * W;
    c.FillRect(x, top + 4, 2 + Unit(950u + i) * 4, 40 + Unit(990u + i) * 80, WithAlpha(glow, 26));
  }
}

// A man in a long coat and a hat, seen from behind the light.
void Figure(Canvas& c, float x, float base, float height, Color color) {
  // All measures follow from the height, with `base` at the feet. At height 130 the head's radius
  // is 11.7 and the coat starts 28 pixels below the hat's top. The parts overlap so that they
  // join, which stays invisible only while `color` is opaque.
  const float head = height * 0.09f;
  const float top = base - height;
  c.FillPolygon({{x - height * 0.16f, base},
                 {x - height * 0.12f, top + head * 2.4f},
                 {x + height * 0.12f, top + head * 2.4f},
                 {x + height * 0.16f, base}},
                color);
  c.FillCircle(x, top + head * 1.6f, head, color);
  c.FillRoundedRect(x - head * 1.8f, top + head * 0.9f, head * 3.6f, head * 0.45f, head * 0.2f,
                    color);
  c.FillRoundedRect(x - head * 0.9f, top, head * 1.8f, head * 1.2f, head * 0.3f, color);
}

}  // namespace

void Stars(Canvas& c, float y0, float y1, int count, unsigned seed) {
  for (int i = 0; i < count; ++i) {
    const float x = Unit(seed + i * 2u) * W;
    const float y = y0 + Unit(seed + i * 2u + 1) * (y1 - y0);
    // Ranges from 90 to 239, so it fits a byte and no star vanishes.
    const auto a = static_cast<std::uint8_t>(90 + Scatter(seed + i * 7u) % 150);
    c.FillCircle(x, y, 0.6f + Unit(seed + i * 5u) * 0.9f, Color{255, 248, 230, a});
  }
}

void Skyline(Canvas& c, float baseY, float minHeight, float maxHeight, Color body, Color window,
             unsigned seed, float litShare) {
  // Starts up to 20 pixels off the left side, so the first building can be cut by the edge.
  float x = -Unit(seed) * 20;
  // One running counter feeds every choice below. Adding or removing a draw, or changing the
  // heights and so the number of windows, reshuffles all later buildings; `litShare` alone changes
  // only which windows are lit.
  unsigned n = seed * 31u;
  while (x < static_cast<float>(c.width())) {
    const float w = 22 + Unit(++n) * 34;
    const float h = minHeight + Unit(++n) * (maxHeight - minHeight);
    const float top = baseY - h;
    c.FillRect(x, top, w, h + 1, body);
    // One pixel taller than its rise, so it overlaps the roof and leaves no seam.
    if (Unit(++n) < 0.3f) c.FillRect(x + w * 0.2f, top - 10, w * 0.6f, 11, body);  // a penthouse
    if (Unit(++n) < 0.2f) c.FillRect(x + w * 0.5f - 1, top - 26, 2, 26, body);     // a mast
    // Margins keep windows off the walls: a building 30 wide and 50 high gets three columns and
    // four rows. The counter moves on for dark windows too.
    for (float wy = top + 8; wy < baseY - 8; wy += 9) {
      for (float wx = x + 4; wx < x + w - 6; wx += 7) {
        if (Unit(++n) < litShare) c.FillRect(wx, wy, 3, 4, window);
      }
    }
    x += w + Unit(++n) * 4;
  }
}

Canvas Splash() {
  Canvas c(kScreenW, kScreenH);
  c.VerticalGradient(0, 400, Color{12, 8, 26, 255}, Color{128, 34, 84, 255});
  Stars(c, 0, 260, 70, 11);
  // The glow comes before the disc, which then covers its bright middle.
  c.Glow(262, 120, 110, Color{255, 220, 180, 70});
  c.FillCircle(262, 120, 36, Color{250, 236, 206, 255});
  c.FillCircle(250, 110, 7, Color{226, 210, 180, 255});
  // The taller, duller row goes first, so the nearer, lower one stands in front of it.
  Skyline(c, 402, 70, 160, Color{60, 26, 70, 255}, Color{150, 70, 110, 255}, 5, 0.15f);
  Skyline(c, 402, 40, 120, palette::kNight, palette::kBrass, 9, 0.22f);
  Street(c, 400, palette::kNeon);
  c.FillRect(0, 400, W, 2, WithAlpha(palette::kNeon, 140));
  Figure(c, 70, 600, 130, Color{4, 3, 8, 255});
  return c;
}

Canvas LoadingStreet(int variant) {
  Canvas c(kScreenW, kScreenH);
  if (variant == 0) {
    // A rainy street under a lamp.
    c.VerticalGradient(0, 520, Color{8, 16, 24, 255}, Color{30, 60, 70, 255});
    Skyline(c, 522, 120, 300, Color{20, 34, 44, 255}, Color{120, 190, 180, 255}, 21, 0.12f);
    Street(c, 520, palette::kMint);
    // The post reaches down to 560, below the street's edge at 520, so it has to follow Street to
    // stand on the pavement.
    c.FillCapsule({62, 250}, {62, 560}, 4, Color{10, 10, 14, 255});
    c.FillCapsule({62, 250}, {96, 240}, 3, Color{10, 10, 14, 255});
    c.Glow(98, 250, 120, Color{255, 214, 140, 90});
    c.FillCircle(98, 250, 8, Color{255, 236, 190, 255});
    // Last, so the rain falls in front of the lamp and the houses.
    Rain(c, 260, 77, Color{180, 210, 230, 70});
  } else if (variant == 1) {
    // The skyline at dusk, the sun going down behind it.
    c.VerticalGradient(0, 500, Color{36, 14, 52, 255}, Color{236, 110, 70, 255});
    c.Glow(180, 330, 220, Color{255, 170, 90, 120});
    c.FillCircle(180, 330, 64, Color{255, 204, 120, 255});
    // Roofs here lie between 242 and 412 and the sun spans 266 to 394, so the buildings hide part
    // of it.
    Skyline(c, 502, 90, 260, Color{70, 30, 60, 255}, Color{255, 180, 110, 255}, 33, 0.1f);
    Skyline(c, 502, 50, 170, Color{24, 12, 26, 255}, palette::kBrass, 35, 0.2f);
    Street(c, 500, palette::kBrass);
  } else {
    // The docks by moonlight: a crane, a freighter, the water.
    c.VerticalGradient(0, 470, Color{6, 8, 22, 255}, Color{34, 40, 86, 255});
    Stars(c, 0, 300, 60, 41);
    c.Glow(90, 130, 90, Color{210, 220, 255, 60});
    c.FillCircle(90, 130, 28, Color{230, 234, 250, 255});
    const Color steel{14, 16, 30, 255};
    c.FillRect(236, 180, 10, 290, steel);
    c.FillCapsule({150, 190}, {350, 190}, 5, steel);
    c.FillCapsule({246, 260}, {310, 190}, 2.5f, steel);
    c.FillRect(176, 190, 1.5f, 120, steel);
    c.FillRect(166, 306, 22, 14, steel);
    c.FillPolygon({{20, 470}, {40, 432}, {250, 432}, {262, 470}}, steel);
    c.FillRect(60, 404, 60, 28, steel);
    c.FillRect(132, 414, 30, 18, Color{120, 40, 50, 255});
    c.VerticalGradient(470, H, Color{20, 26, 60, 255}, Color{4, 5, 12, 255});
    for (int i = 0; i < 30; ++i) {
      const float y = 476 + static_cast<float>(i) * 5.5f;
      // The moon's broken reflection, roughly below it and fading downwards. Alpha falls from 120
      // to 33 over the 30 strips; beyond 41 strips it would go negative and wrap to bright.
      c.FillRect(60 + Unit(600u + i) * 40, y, 30 + Unit(640u + i) * 30, 1.5f,
                 Color{230, 234, 250, static_cast<std::uint8_t>(120 - i * 3)});
    }
  }
  return c;
}

Canvas ContinentBackdrop(int continent) {
  // The mood wraps round but the scene below is picked by the unwrapped number: continent 4 would
  // get the dusk colours with the towers. The number must not be negative.
  const Mood& m = kMoods[continent % 3];
  Canvas c(kScreenW, kScreenH);
  c.VerticalGradient(0, 560, m.skyTop, m.skyLow);
  Stars(c, 0, 260, 50, 100u + static_cast<unsigned>(continent));
  if (continent == 1) {
    // Hills crowded with small houses, lit in every colour.
    c.FillPolygon({{0, 380}, {90, 300}, {170, 360}, {260, 280}, {360, 340}, {360, 560}, {0, 560}},
                  m.far);
    c.FillPolygon({{0, 470}, {120, 400}, {240, 450}, {360, 410}, {360, 560}, {0, 560}}, m.near);
    for (int i = 0; i < 160; ++i) {
      const float x = Unit(300u + i) * W;
      const float y = 340 + Unit(500u + i) * 200;
      const Color lit = Mix(m.light, palette::kNeon, Unit(700u + i));
      // Only about 45 in 100 of the tries become a lit house, which keeps the spread uneven.
      if (Unit(800u + i) < 0.45f) c.FillRect(x, y, 4, 3, WithAlpha(lit, 200));
    }
  } else if (continent == 2) {
    // Old town roofs, a dome and a clock tower.
    Skyline(c, 562, 60, 140, m.far, m.light, 57, 0.08f);
    c.FillCircle(120, 420, 46, m.near);
    c.FillRect(70, 420, 100, 142, m.near);
    c.FillRect(117, 356, 6, 22, m.near);
    c.FillRect(250, 300, 36, 262, m.near);
    c.FillPolygon({{244, 302}, {268, 240}, {292, 302}}, m.near);
    c.FillCircle(268, 330, 10, Color{240, 220, 160, 255});
    for (int i = 0; i < 6; ++i) {
      // Starts at -10 so the row runs off both sides; the houses are 56 wide on a step of 64,
      // which leaves narrow lanes.
      const float x = static_cast<float>(i) * 64 - 10;
      c.FillPolygon({{x, 500}, {x + 32, 466}, {x + 64, 500}}, m.near);
      c.FillRect(x + 4, 500, 56, 62, m.near);
      c.FillRect(x + 26, 512, 6, 8, WithAlpha(m.light, 180));
    }
  } else {
    // Towers that scrape the clouds.
    Skyline(c, 562, 160, 360, m.far, m.light, 61, 0.12f);
    Skyline(c, 562, 80, 240, m.near, palette::kBrass, 63, 0.18f);
  }
  Street(c, 560, m.light);
  // Darkened, so screens read clearly in front of it.
  c.FillRect(0, 0, W, H, Color{0, 0, 0, 70});
  return c;
}

Canvas BattleAlley(int continent) {
  const Mood& m = kMoods[continent % 3];
  Canvas c(kScreenW, kScreenH);
  c.Fill(Color{14, 10, 16, 255});
  // Brick walls on both sides, narrowing to the far end of the alley.
  for (int row = 0; row < 64; ++row) {
    const float y = static_cast<float>(row) * 10;
    for (int col = 0; col < 16; ++col) {
      // Odd rows shift by half a brick. Bricks fill 22 x 8 of each 24 x 10 cell, and the
      // background left between them is the mortar.
      const float x = static_cast<float>(col) * 24 + ((row % 2) != 0 ? 12.0f : 0.0f) - 12;
      // With 97 seeds a row and 16 columns, no two bricks share a seed.
      const float shade = Unit(static_cast<unsigned>(row * 97 + col));
      c.FillRect(x + 1, y + 1, 22, 8, Mix(Color{58, 28, 30, 255}, Color{86, 44, 40, 255}, shade));
    }
  }
  // Not quite opaque, so the bricks still show faintly through the gap.
  c.FillPolygon({{110, 0}, {250, 0}, {214, 420}, {146, 420}}, Color{10, 8, 14, 235});
  c.Glow(180, 400, 200, WithAlpha(m.light, 90));
  c.Glow(180, 410, 90, Color{255, 110, 60, 120});
  c.FillRect(0, 420, W, H - 420, Color{16, 12, 18, 255});
  c.VerticalGradient(420, H, Color{30, 20, 26, 255}, Color{6, 4, 8, 255});
  c.FillRect(20, 480, 70, 56, Color{50, 36, 28, 255});
  c.FillRect(30, 440, 50, 40, Color{60, 44, 32, 255});
  c.FillRect(282, 470, 60, 70, Color{44, 32, 26, 255});
  // After both glows, so the two men stand as dark shapes against the light.
  Figure(c, 150, 440, 90, Color{6, 4, 8, 255});
  Figure(c, 214, 440, 96, Color{6, 4, 8, 255});
  c.Glow(180, 60, 80, Color{255, 230, 170, 60});
  c.FillCapsule({180, 0}, {180, 50}, 1.5f, Color{20, 20, 20, 255});
  c.FillCircle(180, 56, 7, Color{255, 236, 190, 255});
  return c;
}

Canvas Victory() {
  Canvas c(360, 360);
  c.Fill(Color{24, 16, 30, 255});
  for (int i = 0; i < 16; ++i) {
    // 0.3927 is a sixteenth of a full turn and a ray is 0.17 wide, so gaps remain between rays.
    // Their length of 300 exceeds the 255 from centre to corner, so they run off the picture.
    const float a0 = static_cast<float>(i) * 0.3927f;
    const float a1 = a0 + 0.17f;
    c.FillPolygon({{180, 180},
                   {180 + 300 * std::cos(a0), 180 + 300 * std::sin(a0)},
                   {180 + 300 * std::cos(a1), 180 + 300 * std::sin(a1)}},
                  WithAlpha(palette::kBrass, 60));
  }
  c.Glow(180, 180, 170, WithAlpha(palette::kBrass, 110));
  // A crown.
  c.FillPolygon({{100, 230}, {92, 130}, {136, 176}, {180, 110}, {224, 176}, {268, 130}, {260, 230}},
                palette::kBrass);
  c.FillRoundedRect(96, 226, 168, 26, 6, palette::kBrassDark);
  // The balls sit on the crown's three tips, so these positions must move with the polygon above.
  for (float x : {92.0f, 180.0f, 268.0f})
    c.FillCircle(x, x == 180.0f ? 110.0f : 130.0f, 9, palette::kBrass);
  c.FillCircle(180, 196, 11, palette::kNeon);
  c.FillCircle(134, 204, 7, palette::kMint);
  c.FillCircle(226, 204, 7, palette::kMint);
  return c;
}

Canvas Defeat() {
  Canvas c(360, 360);
  c.VerticalGradient(0, 360, Color{40, 8, 14, 255}, Color{8, 4, 8, 255});
  c.Glow(180, 170, 160, Color{190, 40, 50, 90});
  // A hat on the ground, and the crack it fell through.
  c.FillRoundedRect(90, 250, 180, 18, 8, Color{10, 6, 8, 255});
  c.FillRoundedRect(130, 196, 100, 60, 16, Color{10, 6, 8, 255});
  c.FillRect(130, 236, 100, 8, palette::kDanger);
  const Point crack[] = {{180, 20}, {166, 70}, {196, 110}, {170, 160}, {188, 190}};
  // Five points make four strokes; the 5 must match the array's length, or `crack[i + 1]` would
  // read past its end.
  for (int i = 0; i + 1 < 5; ++i)
    c.FillCapsule(crack[i], crack[i + 1], 3, Color{230, 200, 200, 200});
  // Rain scatters over the screen's size, not this picture's, and Shade drops whatever falls
  // outside.
  Rain(c, 90, 313, Color{200, 170, 180, 60});
  return c;
}

}  // namespace turf::render::recipes
