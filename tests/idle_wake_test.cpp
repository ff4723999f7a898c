// A front end that sleeps while nothing changes wakes for the next routine (Engine::nextWake):
// played that way, with frames only when something is due, the game keeps its timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "scenes/GameSession.h"

namespace turf {
namespace {

TEST(IdleWake, SleepingUntilTheNextWakeKeepsTheSplashAndTheLoadingRunOnTime) {
  GameSession session(std::make_unique<PreferenceStore>(), 1);
  Engine& engine = session.engine();
  EXPECT_EQ(engine.nextWake(), 0.0) << "the splash's first-active call is due at once";
  engine.RunFrame(1.0 / 60.0);
  EXPECT_NEAR(engine.nextWake(), 1.0 / 60.0 + 2.0, 1e-5) << "the splash waits two seconds";
  // As the desktop's still screen does: one frame, then a sleep to the next wake (at most
  // 0.1 s; a millisecond at least, as a real clock moves), then the frame after it.
  auto nameEntryShown = [&] {
    const GameObject* ask = engine.FindObject("Gameplay/AskForName");
    return ask != nullptr && ask->active();
  };
  int frames = 0;
  while (!nameEntryShown() && frames < 1000) {
    const double sleep = std::clamp(engine.nextWake() - engine.gameTime(), 1e-3, 0.1);
    engine.RunFrame(sleep);
    ++frames;
  }
  ASSERT_TRUE(nameEntryShown());
  // Two seconds of splash, then twelve steps of 0.4 s, each counted from the frame it began
  // in: late by no more than the millisecond frames that start them (at 60 frames a second it
  // is 6.8 s and two frames).
  EXPECT_GE(engine.gameTime(), 1.0 / 60.0 + 2.0 + 4.8 - 1e-4);
  EXPECT_LE(engine.gameTime(), 1.0 / 60.0 + 2.0 + 4.8 + 0.003);
  EXPECT_LT(frames, 100) << "a still screen needs few frames";
  engine.RunFrame(0.1);
  EXPECT_EQ(engine.nextWake(), std::numeric_limits<double>::infinity())
      << "nothing waits on the name panel: the front end sleeps until input; "
      << engine.nextWake() - engine.gameTime();
}

}  // namespace
}  // namespace turf
