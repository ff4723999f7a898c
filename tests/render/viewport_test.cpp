#include "render/Viewport.h"

#include <gtest/gtest.h>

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
      {720, 2000, 1.0f, 0, 360},   // too tall: bars above and below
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
