// The one frame step both front ends play by: what a tap earns, what a refusal leaves alone,
// what a battle hit asks of the speaker and the vibration, and where the music is found.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle_fixture.h"
#include "feedback/FrameStep.h"
#include "platform/AudioPlayer.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Outcomes.h"
#include "render/FrameSignature.h"
#include "render/Viewport.h"
#include "sound/SoundEffects.h"

namespace turf::render {
namespace {

using sound::Effect;

constexpr const char* kEarn = "Gameplay/TopBar/earnBtn";
constexpr const char* kSeedsBuy = "Gameplay/Panels/Territory/NorthAmerica1/producttab/Seeds/buyBtn";

class Unremembered : public SettingsStore {
 public:
  bool muted() const override { return muted_; }
  void SetMuted(bool muted) override { muted_ = muted; }

 private:
  bool muted_ = false;
};

std::uint32_t Bits(std::initializer_list<Effect> effects) {
  std::uint32_t bits = 0;
  for (Effect e : effects) bits |= 1u << static_cast<unsigned>(e);
  return bits;
}

bool Reported(const Engine& engine, Outcome::Kind kind) {
  for (const Outcome& o : engine.outcomes()) {
    if (o.kind == kind) return true;
  }
  return false;
}

class FrameStepTest : public turf::testing::BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    step.emplace(settings, false);
  }
  // A new run, past its first, with a step that has answered nothing yet.
  void Restart() {
    StartGame();
    PlayFirstRun();
    step.emplace(settings, false);
  }
  // One frame through the step, with a tap on `path` in it when given.
  FrameResult& Run(const char* path = nullptr) {
    if (path != nullptr) engine().QueuePress(Get<Button>(path));
    return step->Run(engine(), kFrame, Pointer{});
  }
  FrameSignature Pixels(const FrameResult& result) {
    FrameSignature s;
    s.Take(result.frame, Viewport::Fit(720, 1280));
    return s;
  }
  enum class Screen { World, SeedsBeyondTheBalance, Battle };
  void Open(Screen screen) {
    switch (screen) {
      case Screen::World:
        break;
      case Screen::SeedsBeyondTheBalance:
        store().SetInt("NAmerica1Seeds", 3);
        store().SetInt("MySelection", 0);
        store().SetInt("Continent", 0);
        store().SetInt("CurrentMoney", 10);  // seeds cost 15
        Object("Gameplay/Panels/World").SetShown(false);
        Object("Gameplay/Panels/Territory").SetShown(true);
        break;
      case Screen::Battle:
        EnterBattle(48);
        break;
    }
  }

  Unremembered settings;
  std::optional<FrameStep> step;
};

TEST_F(FrameStepTest, ATapIsAnsweredWithItsSoundVibrationAndPixelsInItsOwnFrame) {
  struct Row {
    const char* name;
    Screen screen;
    const char* tap;
    Outcome::Kind outcome;
    std::uint32_t sounds;
    int hits;
    bool changesPixels;  // the frame, feedback included, differs from the one before
  };
  const Row rows[] = {
      {"an earning tap", Screen::World, kEarn, Outcome::Kind::Earned, Bits({Effect::Coin}), 0,
       true},
      {"a Buy beyond the balance", Screen::SeedsBeyondTheBalance, kSeedsBuy,
       Outcome::Kind::LevelRefused, 0, 0, false},
      {"a battle hit", Screen::Battle, turf::testing::kFightButton, Outcome::Kind::Hit,
       Bits({Effect::Hit}), 1, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Restart();
    Open(row.screen);
    Run();
    Run();
    const FrameSignature before = Pixels(step->last());
    const FrameResult& result = Run(row.tap);
    EXPECT_TRUE(Reported(engine(), row.outcome));
    EXPECT_EQ(result.sounds, row.sounds);
    EXPECT_EQ(result.hits, row.hits);
    EXPECT_EQ(!(Pixels(result) == before), row.changesPixels);
    EXPECT_EQ(result.frame.items.size() > result.frame.elementItems, row.changesPixels)
        << "the feedback's items follow the engine's own";
    const FrameResult& next = Run();
    EXPECT_EQ(next.sounds, 0u) << "a frame without a tap is silent";
    EXPECT_EQ(next.hits, 0);
  }
}

// The page paints a frame that played no time without running it: the answer stays drawn,
// but nothing sounds or vibrates a second time.
TEST_F(FrameStepTest, DescribingAgainRepeatsNoSoundOrHitAndKeepsTheAnswerDrawn) {
  Run();
  const FrameResult& earned = Run(kEarn);
  ASSERT_NE(earned.sounds, 0u);
  const std::size_t drawn = earned.frame.items.size();
  ASSERT_GT(drawn, earned.frame.elementItems);
  const FrameResult& again = step->Describe(engine(), Pointer{});
  EXPECT_EQ(again.sounds, 0u);
  EXPECT_EQ(again.hits, 0);
  EXPECT_EQ(again.frame.items.size(), drawn);
}

// The theme's player rides on the game manager's object from the splash on, enabled two
// seconds into the run; the mixer follows it through the described frame alone.
TEST_F(FrameStepTest, TheMusicIsFoundWhileItsAudioPlayerIsLive) {
  StartGame();
  step.emplace(settings, false);
  EXPECT_FALSE(Run().music.found) << "still disabled on the splash's first frame";
  while (engine().gameTime() < 2.5) Run();
  const Music playing = step->last().music;
  EXPECT_TRUE(playing.found);
  EXPECT_TRUE(playing.playing);
  EXPECT_FLOAT_EQ(playing.volume, 0.6f);

  ToGameplay();
  PlayFirstRun();
  EXPECT_TRUE(Run().music.playing) << "it plays on over the gameplay scene";
  AudioPlayer& player = Get<AudioPlayer>("Survivors/GameManager");
  player.SetEnabled(false);
  const Music stopped = Run().music;
  EXPECT_FALSE(stopped.found);
  EXPECT_FALSE(stopped.playing);
  player.SetEnabled(true);
  EXPECT_TRUE(Run().music.playing);

  EXPECT_FALSE(step->last().muted);
  Run("Gameplay/TopBar/soundBtn");
  EXPECT_TRUE(Run().muted) << "the sound switch silences the mixer";
}

}  // namespace
}  // namespace turf::render
