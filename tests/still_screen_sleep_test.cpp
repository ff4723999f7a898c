// A front end whose frame showed nothing new sleeps until NextWake (or input), however far
// that is: the engine's next wake must then cover everything that changes the screen on its
// own, or a sleeping screen would freeze. Played here as the page and the desktop play it.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "platform/DrawnFrame.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/PreferenceStore.h"
#include "platform/TextInput.h"
#include "render/FrameSignature.h"
#include "render/Viewport.h"
#include "scenes/GameSession.h"
#include "state/SaveKeys.h"

namespace turf {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Frames at 60 a second while they show something new; after one that does not, a sleep to
// NextWake (at least a millisecond, as a real clock moves). Counts the frames and the naps.
class SleepingFrontEnd {
 public:
  explicit SleepingFrontEnd(Engine& engine) : engine_(engine) {}

  // Plays until `seconds` of game time have passed, or until the screen would sleep for good.
  void Play(double seconds) {
    const double end = engine_.gameTime() + seconds;
    double dt = kFrame;
    while (engine_.gameTime() < end) {
      engine_.RunFrame(dt);
      ++frames;
      DescribeFrame(engine_, Pointer{}, frame_);
      next_.Take(frame_, view_);
      const bool changed = !(next_ == shown_);
      std::swap(shown_, next_);
      if (changed) {
        dt = kFrame;
        continue;
      }
      const double wake = NextWake(engine_);
      if (wake == kInfinity) {
        asleep = true;
        return;
      }
      ++naps;
      dt = std::max(wake - engine_.gameTime(), 1e-3);
    }
  }

  int frames = 0;
  int naps = 0;
  bool asleep = false;  // nothing left to wake for but input

 private:
  Engine& engine_;
  render::Viewport view_ = render::Viewport::Fit(720, 1280);
  DrawnFrame frame_;
  render::FrameSignature shown_, next_;
};

class Counter : public Component {
 public:
  std::string_view TypeName() const override { return "Counter"; }
  int value = 0;

 protected:
  void OnShown() override { StartRoutine(Count()); }

 private:
  Routine Count() {
    co_await WaitSeconds{5.0f};
    ++value;
  }
};

// Shows the counter's value as a follower does (the top bar's balance): on its per-frame tick.
class Follower : public Component {
 public:
  Follower() : Component(kFrameTick) {}
  std::string_view TypeName() const override { return "Follower"; }
  Counter* counter = nullptr;
  Label* label = nullptr;

 protected:
  void Tick(float /*dt*/) override { label->SetText(std::to_string(counter->value)); }
};

class Ticking : public Component {
 public:
  explicit Ticking(std::uint8_t ticks) : Component(ticks) {}
  std::string_view TypeName() const override { return "Ticking"; }
};

struct Fixture {
  PreferenceStore store;
  Random random{1};
  DebugLog log;
  Advertising ads;
  std::unique_ptr<Engine> engine;

  explicit Fixture(SceneBuilder builder) {
    engine = std::make_unique<Engine>(Services{&store, &random, &log, &ads}, std::move(builder));
    engine->StartRun();
  }
};

TEST(StillScreenSleep, WhatARoutineChangedIsShownByTheTickersOfTheNextFrame) {
  Counter* counter = nullptr;
  Label* label = nullptr;
  Fixture f([&](int, Scene& scene) {
    GameObject* root = scene.AddRoot("Root");
    counter = root->Add<Counter>();
    label = root->AddChild("Value")->Add<Label>();
    label->size = 40;
    auto* follower = root->Add<Follower>();
    follower->counter = counter;
    follower->label = label;
  });
  SleepingFrontEnd frontEnd(*f.engine);
  frontEnd.Play(8.0);
  EXPECT_EQ(counter->value, 1);
  EXPECT_EQ(label->text(), "1") << "the screen slept before its follower showed the routine's work";
  EXPECT_TRUE(frontEnd.asleep);
  EXPECT_LT(frontEnd.frames, 12) << "five still seconds need a handful of frames";
}

TEST(StillScreenSleep, LiveTickersThatCountTimeKeepTheGameAwake) {
  Ticking* countdown = nullptr;
  Ticking* fixed = nullptr;
  Ticking* follower = nullptr;
  Fixture f([&](int, Scene& scene) {
    countdown = scene.AddRoot("Countdown")->Add<Ticking>(kFrameTick | kCountsTime);
    fixed = scene.AddRoot("Battle")->Add<Ticking>(kFixedTick);
    follower = scene.AddRoot("Follower")->Add<Ticking>(kFrameTick);
  });
  Engine& engine = *f.engine;
  engine.RunFrame(kFrame);
  EXPECT_EQ(engine.nextWake(), engine.gameTime()) << "a countdown ticks every frame";
  countdown->gameObject().SetShown(false);
  engine.RunFrame(0.005);
  EXPECT_NEAR(engine.nextWake(), engine.gameTime() + 0.02 - (kFrame + 0.005 - 0.02), 1e-6)
      << "a fixed-rate ticker wakes the game for its next step";
  fixed->gameObject().SetShown(false);
  engine.RunFrame(kFrame);
  EXPECT_EQ(engine.nextWake(), kInfinity) << "a follower alone lets the screen sleep";
  EXPECT_TRUE(follower->live());
}

TEST(StillScreenSleep, TheFocusedFieldsCaretBlinksOnTimeOnASleepingScreen) {
  GameSession session(std::make_unique<PreferenceStore>(), 1);
  Engine& engine = session.engine();
  SleepingFrontEnd frontEnd(engine);
  frontEnd.Play(8.0);  // the splash and the loading screen, to the name entry
  GameObject* object = engine.FindObject("Gameplay/AskForName/Dialog/nametxt");
  ASSERT_NE(object, nullptr);
  auto* field = object->Get<TextInput>();
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(field->live());
  engine.SetFocus(field);
  // Lit for 0.6 s of every second: each frame of a sleeping screen comes at a blink.
  DrawnFrame frame;
  int blinks = 0;
  bool lit = false;
  double dt = kFrame;
  const double end = engine.gameTime() + 4.0;
  int frames = 0;
  while (engine.gameTime() < end) {
    engine.RunFrame(dt);
    ++frames;
    DescribeFrame(engine, Pointer{}, frame);
    const auto shown = std::find_if(frame.items.begin(), frame.items.end(),
                                    [&](const DrawnItem& i) { return i.element == field; });
    ASSERT_NE(shown, frame.items.end());
    const bool nowLit = shown->as<ElementKind::Input>().caretShown;
    blinks += nowLit != lit ? 1 : 0;
    lit = nowLit;
    const double wake = NextWake(engine);
    ASSERT_LT(wake, kInfinity) << "a focused field's caret is a wake";
    dt = std::max(wake - engine.gameTime(), 1e-3);
  }
  EXPECT_GE(blinks, 7) << "four seconds hold eight changes of the caret";
  EXPECT_LE(frames, 2 * blinks + 4) << "a frame at each blink, not ten a second";
}

TEST(StillScreenSleep, AStillHomeScreenWakesAtMostOnceASecond) {
  auto store = std::make_unique<PreferenceStore>();
  store->SetInt(keys::kFirstTime, 1);
  store->SetString(keys::kMyName, "Tony");
  GameSession session(std::move(store), 1);
  Engine& engine = session.engine();
  SleepingFrontEnd frontEnd(engine);
  frontEnd.Play(15.0);  // the splash, the loading screen, home and its first still seconds
  ASSERT_NE(engine.FindObject("Gameplay/Panels/World"), nullptr);
  ASSERT_TRUE(engine.FindObject("Gameplay/Panels/World")->active());
  const int before = frontEnd.naps;
  frontEnd.asleep = false;
  frontEnd.Play(30.0);
  EXPECT_LE(frontEnd.naps - before, 30) << "more than one wake a second on a still home screen";
}

}  // namespace
}  // namespace turf
