#include <gtest/gtest.h>

#include "platform/FrameClock.h"

namespace turf {
namespace {

TEST(FrameClockTest, StallsPlayAsATenthOfASecondAtMost) {
  struct Case {
    double gap;
    double played;
  };
  for (const Case c : {Case{1.0 / 60, 1.0 / 60}, Case{0.1, 0.1}, Case{0.25, 0.1}, Case{3.0, 0.1},
                       Case{5.0, 0.1}, Case{-1.0, 0.0}}) {
    FrameClock clock;
    EXPECT_EQ(clock.Step(100.0), 0.0);
    EXPECT_NEAR(clock.Step(100.0 + c.gap), c.played, 1e-9) << "a gap of " << c.gap << " s";
  }
}

TEST(FrameClockTest, APauseTakesNoGameTimeAndResumesWithoutAJump) {
  FrameClock clock;
  clock.Step(10.0);
  EXPECT_NEAR(clock.Step(10.05), 0.05, 1e-9);
  clock.SetPaused(true);
  EXPECT_EQ(clock.Step(12.0), 0.0);
  EXPECT_EQ(clock.Step(40.0), 0.0);
  clock.SetPaused(false);
  // The frame that ends the pause plays nothing; the next plays its own gap.
  EXPECT_EQ(clock.Step(41.0), 0.0);
  EXPECT_NEAR(clock.Step(41.02), 0.02, 1e-9);
  // Saying "go on" while going on changes nothing.
  clock.SetPaused(false);
  EXPECT_NEAR(clock.Step(41.05), 0.03, 1e-9);
}

TEST(FrameClockTest, ASleepTheLoopChoseIsPlayedWholeAndAStallBeyondItIsNot) {
  FrameClock clock;
  clock.Step(0.0);
  clock.Slept(2.0);
  EXPECT_NEAR(clock.Step(2.05), 2.05, 1e-9);  // the sleep and a late wake
  clock.Slept(2.0);
  EXPECT_NEAR(clock.Step(7.05), 2.1, 1e-9);  // the sleep, then a 3 s stall
  // The sleep was for one reading only.
  EXPECT_NEAR(clock.Step(9.0), 0.1, 1e-9);
}

}  // namespace
}  // namespace turf
