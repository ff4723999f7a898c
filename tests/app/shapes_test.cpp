#include "app/Shapes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "AppTestSupport.h"

namespace turf::app::testing {
namespace {

constexpr Color kBlack{0, 0, 0, 255};

class ShapesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetRenderDrawColor(target.renderer(), 0, 0, 0, 255);
    SDL_RenderClear(target.renderer());
  }
  void Flush() { SDL_RenderFlush(target.renderer()); }

  OffscreenTarget target{200, 200};
  RoundedRects rounded{target.renderer()};
};

TEST_F(ShapesTest, ATranslucentRoundedRectIsEvenAllOverWithSoftCorners) {
  // Half-pixel corners: snapped to whole pixels, the parts must neither overlap nor gap.
  rounded.Fill(Rect{20.4f, 30.6f, 120.3f, 80.5f}, 16, Color{200, 100, 40, 128});
  Flush();
  const Color inside = target.At(80, 70);
  EXPECT_TRUE(Near(inside, Color{100, 50, 20, 255}, 2)) << Show(inside);
  struct Probe {
    const char* where;
    int x, y;
  } probes[] = {{"top band", 80, 32},
                {"bottom band", 80, 109},
                {"left band", 21, 70},
                {"right band", 139, 70},
                {"inside a corner", 30, 40}};
  for (const Probe& p : probes) {
    EXPECT_TRUE(Near(target.At(p.x, p.y), inside, 1))
        << p.where << ": " << Show(target.At(p.x, p.y));
  }
  // The outermost corner pixel lies outside the curve; one pixel outside the card is untouched.
  EXPECT_TRUE(Near(target.At(20, 31), kBlack, 2)) << Show(target.At(20, 31));
  EXPECT_TRUE(Near(target.At(80, 29), kBlack, 0));
  EXPECT_TRUE(Near(target.At(141, 70), kBlack, 0));
  // Along the curve the edge is blended, neither the card's colour nor the background.
  int soft = 0;
  for (int i = 0; i < 16; ++i) {
    const Color c = target.At(20 + i, 31 + (15 - i) / 3);
    if (!Near(c, kBlack, 4) && !Near(c, inside, 4)) ++soft;
  }
  EXPECT_GT(soft, 0);
}

TEST_F(ShapesTest, OneTexturePerRadiusServesEverySizeAndColour) {
  for (int i = 0; i < 20; ++i) {
    const auto f = static_cast<float>(i);
    rounded.Fill(
        Rect{5 + f, 5 + f, 60 + 3 * f, 40 + 2 * f}, 12,
        Color{static_cast<std::uint8_t>(10 * i), 90, 200, static_cast<std::uint8_t>(100 + i)});
  }
  EXPECT_EQ(rounded.texturesCreated(), 1u);
  // A radius bigger than half the card is cut to it, and a small card is a plain rectangle.
  rounded.Fill(Rect{0, 0, 30, 30}, 40, Color{255, 255, 255, 255});
  rounded.Fill(Rect{0, 0, 1, 1}, 12, Color{255, 255, 255, 255});
  EXPECT_EQ(rounded.texturesCreated(), 2u);
  // However many radii a window's sizes bring, the cache stays bounded.
  for (int r = 1; r <= 100; ++r) {
    rounded.Fill(Rect{0, 0, 200, 200}, static_cast<float>(r), Color{255, 255, 255, 255});
  }
  EXPECT_LE(rounded.cached(), RoundedRects::kMaxDiscs);
}

TEST_F(ShapesTest, AnOpaqueFillReplacesWhatWasThereAndATranslucentOneBlends) {
  FillRect(target.renderer(), Rect{10, 10, 50, 50}, Color{0, 0, 250, 255});
  FillRect(target.renderer(), Rect{10, 10, 20, 20}, Color{250, 0, 0, 255});
  FillRect(target.renderer(), Rect{40, 40, 20, 20}, Color{250, 0, 0, 128});
  Flush();
  EXPECT_TRUE(Near(target.At(15, 15), Color{250, 0, 0, 255}, 0)) << Show(target.At(15, 15));
  EXPECT_TRUE(Near(target.At(45, 45), Color{125, 0, 125, 255}, 2)) << Show(target.At(45, 45));
}

}  // namespace
}  // namespace turf::app::testing
