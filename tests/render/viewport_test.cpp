#include "render/Viewport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace turf::render {
namespace {

TEST(ViewportTest, FitsTheReferenceFrameWholeAndCentred) {
  struct Case {
    int w, h;
    float scale, offsetX, offsetY;
  } cases[] = {
      {720, 1280, 1.0f, 0, 0},
      {450, 800, 0.625f, 0, 0},
      {1280, 1280, 1.0f, 280, 0},  // too wide: bars left and right
      {720, 2000, 1.0f, 0, 160},   // taller than 21:9: the tallest frame, bars above and below
      {1920, 1080, 0.84375f, 656.25f, 0},
  };
  for (const Case& c : cases) {
    const Viewport v = Viewport::Fit(c.w, c.h);
    EXPECT_FLOAT_EQ(v.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.offsetX, c.offsetX) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.offsetY, c.offsetY) << c.w << "x" << c.h;
    const Rect frame = v.Frame();
    EXPECT_LE(frame.x + frame.w, static_cast<float>(c.w) + 0.01f);
    EXPECT_LE(frame.y + frame.h, static_cast<float>(c.h) + 0.01f);
  }
}

// The frame's height follows a portrait screen's shape from 16:9 to 21:9 and fills it; a wider
// screen keeps the 1280 frame, centred between bars.
TEST(ViewportTest, TheFrameFollowsTheScreensShape) {
  struct Case {
    const char* shape;
    int w, h;
    float frameHeight, scale, offsetX, offsetY;
  } cases[] = {
      {"16:9", 1080, 1920, 1280, 1.5f, 0, 0},
      {"19.5:9 (390x844)", 390, 844, 1558, 390.0f / 720, 0, (844 - 1558 * 390.0f / 720) / 2},
      {"21:9", 1080, 2520, 1680, 1.5f, 0, 0},
      {"4:3 tablet", 768, 1024, 1280, 0.8f, (768 - 576) / 2.0f, 0},
      {"landscape", 844, 390, 1280, 390.0f / 1280, (844 - 720 * 390.0f / 1280) / 2, 0},
  };
  for (const Case& c : cases) {
    const Viewport v = Viewport::Fit(c.w, c.h);
    EXPECT_FLOAT_EQ(v.frameHeight, c.frameHeight) << c.shape;
    EXPECT_FLOAT_EQ(v.scale, c.scale) << c.shape;
    EXPECT_NEAR(v.offsetX, c.offsetX, 1e-3) << c.shape;
    EXPECT_NEAR(v.offsetY, c.offsetY, 1e-3) << c.shape;
    const Rect frame = v.Frame();
    EXPECT_LE(frame.x + frame.w, static_cast<float>(c.w) + 0.01f) << c.shape;
    EXPECT_LE(frame.y + frame.h, static_cast<float>(c.h) + 0.01f) << c.shape;
  }
  // A portrait phone is filled: less than a reference unit left above and below.
  const Viewport phone = Viewport::Fit(390, 844);
  EXPECT_LT(phone.offsetY, phone.scale);
}

// The safe area (a notch, a home bar) is kept clear: the frame fits what is left, and a point
// under the notch lies off the frame.
TEST(ViewportTest, TheFrameKeepsClearOfTheSafeAreaInsets) {
  const Viewport v = Viewport::Fit(1170, 2532, Insets{141, 0, 102, 0});
  EXPECT_FLOAT_EQ(v.scale, 1170.0f / 720);
  EXPECT_FLOAT_EQ(v.frameHeight, std::floor(720.0f * (2532 - 243) / 1170));
  const Rect frame = v.Frame();
  EXPECT_GE(frame.y, 141);
  EXPECT_LE(frame.y + frame.h, 2532 - 102 + 0.01f);
  float x = 0, y = 0;
  v.ToReference(585, 100, x, y);
  EXPECT_FALSE(v.OnFrame(x, y));
  v.ToReference(585, 2532 - 110, x, y);
  EXPECT_TRUE(v.OnFrame(x, y));
}

TEST(ViewportTest, PixelsMapBackToTheReferencePointUnderThem) {
  const Viewport v = Viewport::Fit(1000, 900);  // letterboxed on both sides
  for (Rect r : {Rect{0, 0, 1, 1}, Rect{360, 640, 1, 1}, Rect{719, 1279, 1, 1}}) {
    const Rect p = v.ToPixels(r);
    float x = 0, y = 0;
    v.ToReference(p.x, p.y, x, y);
    EXPECT_NEAR(x, r.x, 1e-3);
    EXPECT_NEAR(y, r.y, 1e-3);
  }
  float x = 0, y = 0;
  v.ToReference(0, 0, x, y);  // the window's corner lies in the side bar, outside the frame
  EXPECT_LT(x, 0);
}

}  // namespace
}  // namespace turf::render
