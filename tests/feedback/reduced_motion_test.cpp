// Still feedback for players who asked for less motion: what answers a tap appears and goes,
// but nothing rises, shakes, eases or pulses on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "feedback/FeedbackWatch.h"
#include "platform/DrawnFrame.h"

namespace turf::render {
namespace {

constexpr const char* kEarn = "Gameplay/TopBar/earnBtn";
constexpr const char* kHit = "Gameplay/Panels/Battle/fightBtn";

// Compares place, size, kind and, for labels, opacity, so a fade counts as movement just as a rise
// does. Items are matched by position in the list; texts and other colours are not compared.
bool SameItems(const std::vector<DrawnItem>& a, const std::vector<DrawnItem>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Rect& p = a[i].rect;
    const Rect& q = b[i].rect;
    if (p.x != q.x || p.y != q.y || p.w != q.w || p.h != q.h || a[i].kind() != b[i].kind()) {
      return false;
    }
    if (a[i].kind() == ElementKind::Label &&
        a[i].as<ElementKind::Label>().color.a != b[i].as<ElementKind::Label>().color.a) {
      return false;
    }
  }
  return true;
}

// Every test runs twice, with the parameter as the still setting. The moving run proves that the
// same check does notice motion.
class ReducedMotionTest : public turf::testing::GameFixture,
                          public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    PlayFirstRun();
    // Set before the watch first looks at the game, and that look is taken before any press.
    watch.SetStill(GetParam());
    watch.Update(engine());
  }
  std::vector<DrawnItem> Now() {
    std::vector<DrawnItem> items;
    watch.Overlays(engine().gameTime(), items);
    return items;
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      watch.Update(engine());
    }
  }
  FeedbackWatch watch;
};

TEST_P(ReducedMotionTest, TheRisingPlusOneStandsStillWhileItShows) {
  const bool still = GetParam();
  Press(kEarn);
  watch.Update(engine());
  const std::vector<DrawnItem> first = Now();
  ASSERT_FALSE(first.empty());
  // At sixty frames a second this is a quarter of a second in, when the +1 must still be up. The
  // 60 frames that follow make 1.25 s, by which time it must be gone in both modes.
  Step(15);
  const std::vector<DrawnItem> later = Now();
  ASSERT_FALSE(later.empty()) << "the +1 went before its time";
  EXPECT_EQ(SameItems(first, later), still);
  Step(60);
  EXPECT_TRUE(Now().empty());
}

TEST_P(ReducedMotionTest, AHitPulsesNothingWhenStill) {
  const bool still = GetParam();
  Object("Gameplay/Panels/World").SetShown(false);
  Object("Gameplay/Panels/Battle").SetShown(true);
  Step(1);
  Press(kHit);
  watch.Update(engine());
  // Works both ways: nothing may be drawn over the game when still, and something must be when
  // moving.
  EXPECT_EQ(Now().empty(), still);
}

INSTANTIATE_TEST_SUITE_P(MovingAndStill, ReducedMotionTest, ::testing::Bool());

}  // namespace
}  // namespace turf::render
