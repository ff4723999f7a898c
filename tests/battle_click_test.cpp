// The click battle on the real scene. Most tests drive the engine with frames of exactly one
// fixed step (0.02 s), so every frame carries exactly one tick, and replace the scene's tuning
// where a test needs a meter value that taps at the real tuning cannot reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BattlePanel.h"
#include "battle_fixture.h"
#include "platform/PreferenceStore.h"
#include "state/SaveKeys.h"

namespace turf {
namespace {

using testing::BattleFixture;
using testing::FieldValue;
using testing::kBattle;
using testing::kBattleLost;
using testing::kLoadingScreen;

constexpr float kStep = 0.02f;

class ClickBattleTest : public BattleFixture {
 protected:
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) engine().RunFrame(kStep);
  }
  // A battle without drain, so the meter holds what the test puts there.
  void EnterCalmBattle(int strength) {
    Click().timeBetweenClicks = 1e9f;
    EnterBattle(strength);
  }
  // Runs one-tick frames until the battle panel is hidden; returns how many it took.
  int TicksToTheEnd(int limit = 1000) {
    int n = 0;
    while (Active(kBattle) && n < limit) {
      Ticks(1);
      ++n;
    }
    return n;
  }
  float TimeLeft() { return Click().timeleft; }
  float ReduceTimer() { return FieldValue<float>(Click(), "meterReduceTimer"); }
  std::string Percent() { return Click().fillpercent->text(); }
  std::vector<bool> Backdrops() {
    std::vector<bool> shown;
    for (GameObject* env : Get<BattlePanel>(kBattle).envPanels) {
      shown.push_back(env->active());
    }
    return shown;
  }
};

TEST_F(ClickBattleTest, TheMeterAtTheEndDecidesAndItsLabelRoundsTiesToEven) {
  struct Case {
    int strength;
    float tap;  // one tap of this size at the start, 0 for none
    const char* percent;
    bool wins;
  };
  const Case cases[] = {
      {50, 0.0f, "50%", true},   {49, 0.9f, "50%", false}, {49, 0.5f, "50%", false},
      {50, 0.5f, "50%", true},   {48, 0.5f, "48%", false}, {51, 0.5f, "52%", true},
      {100, 0.0f, "100%", true}, {5, 0.0f, "5%", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.strength << " + " << k.tap);
    StartGame();
    PlayFirstRun();
    EnterCalmBattle(k.strength);
    if (k.tap > 0.0f) {
      Click().incMeter = k.tap;
      Click().Clicking();
    }
    TicksToTheEnd();
    EXPECT_EQ(Percent(), k.percent);
    EXPECT_EQ(Active(kBattleLost), !k.wins);
    EXPECT_EQ(Active(kLoadingScreen), k.wins);
    EXPECT_EQ(Loading::instance->screennum, k.wins ? kVictoryScreen : kHomeScreen);
    EXPECT_EQ(store().Contains(keys::kFirstVictory), k.wins);
  }
}

TEST_F(ClickBattleTest, AWinLeadsToTheVictoryPanelAndALossToTheLostPanelThenBackToTheTerritory) {
  EnterCalmBattle(60);
  TicksToTheEnd();
  Seconds(4.8);
  EXPECT_TRUE(Active(testing::kVictory));
  Press(std::string(testing::kVictory) + "/homeBtn");
  Seconds(4.8);
  EXPECT_TRUE(Active("Gameplay/Panels/Territory"));

  EnterCalmBattle(20);
  TicksToTheEnd();
  EXPECT_TRUE(Active(kBattleLost));
  Frames(600);
  EXPECT_TRUE(Active(kBattleLost)) << "only its own control hides the lost panel";
  Press(std::string(kBattleLost) + "/Regroup");
  EXPECT_FALSE(Active(kBattleLost));
  Seconds(4.8);
  EXPECT_TRUE(Active("Gameplay/Panels/Territory"));
}

TEST_F(ClickBattleTest, TheEndOfTheCountdownIsActedOnOneTickLaterAndCostsTheNextBattleAStep) {
  Click().timeleft = 2 * kStep;
  EnterCalmBattle(70);
  Ticks(2);
  EXPECT_EQ(TimeLeft(), 0.0f);
  EXPECT_EQ(Click().timelefttxt->text(), "0s");
  EXPECT_TRUE(Active(kBattle)) << "the tick that ran the time out does not end the battle";
  Ticks(1);
  EXPECT_FALSE(Active(kBattle));
  EXPECT_EQ(TimeLeft(), 10.0f - kStep);
  EXPECT_EQ(Click().timelefttxt->text(), "10s");
  EXPECT_FLOAT_EQ(Click().timeleftimg->fill(), 0.998f);

  Seconds(4.8);
  EnterCalmBattle(70);
  EXPECT_EQ(TimeLeft(), 10.0f - kStep) << "the next battle starts one step short";
}

TEST_F(ClickBattleTest, ADrainToNothingLosesAtOnceWithTimeLeft) {
  // The scene's own tuning: from the preparation minimum, without a tap.
  EnterBattle(5);
  int frames = 0;
  while (Active(kBattle) && frames < 600) {
    Frames(1);
    ++frames;
  }
  EXPECT_LT(frames, 200) << "long before the ten seconds are up";
  EXPECT_TRUE(Active(kBattleLost));
  EXPECT_EQ(Loading::instance->screennum, kHomeScreen);
  EXPECT_EQ(TimeLeft(), 10.0f) << "the loss test leaves exactly ten";
  EXPECT_LE(Meter(), 0.0f);
  // The labels show the meter from before the last drain: 0.5, rounded to the even 0. The
  // negative meter never shows.
  EXPECT_EQ(Percent(), "0%");
}

TEST_F(ClickBattleTest, AMeterDrainedToExactlyZeroLosesOnThatTick) {
  Click().decMeter = 1.0f;
  EnterBattle(5);
  while (Active(kBattle) && Meter() > 1.0f) Ticks(1);
  ASSERT_EQ(Meter(), 1.0f);
  EXPECT_TRUE(Active(kBattle));
  while (Meter() == 1.0f) Ticks(1);
  EXPECT_EQ(Meter(), 0.0f);
  EXPECT_FALSE(Active(kBattle)) << "at or below 0 is a loss";
  EXPECT_TRUE(Active(kBattleLost));
}

TEST_F(ClickBattleTest, TapsAboveTheMaximumAreClampedOnTheNextTickAfterTheMeterIsDrawn) {
  EnterCalmBattle(58);
  Click().maxMeter = 60.0f;
  Click().incMeter = 5.0f;
  Click().Clicking();
  EXPECT_EQ(Meter(), 63.0f) << "a tap does not clamp";
  Ticks(1);
  EXPECT_EQ(Meter(), 60.0f);
  EXPECT_EQ(Click().clickMeter->fill(), 1.0f);
  EXPECT_EQ(Percent(), "60%");
  EXPECT_FLOAT_EQ(Click().battlepoints->fill(), 0.6f);

  // Below the maximum the meter bar follows it against maxMeter, the points bar against 100.
  Click().maxMeter = 80.0f;
  Ticks(1);
  EXPECT_FLOAT_EQ(Click().clickMeter->fill(), 0.75f);
  EXPECT_FLOAT_EQ(Click().battlepoints->fill(), 0.6f);
}

TEST_F(ClickBattleTest, DrainStepsComeOnlyOnFramesThatAreMultiplesOfTheIntervalOncePerTick) {
  EnterBattle(90);
  Click().decMeter = 0.5f;
  Click().Clicking();  // the drain count starts over
  const float start = Meter();
  EXPECT_EQ(start, 90.7f);
  float before = ReduceTimer();
  ASSERT_EQ(before, 0.0f);
  // Three ticks on every frame.
  int drainFrames = 0;
  for (int i = 0; i < 30; ++i) {
    engine().RunFrame(3 * kStep);
    const bool multiple = engine().frameCount() % 11 == 0;
    EXPECT_EQ(ReduceTimer() - before, multiple ? 3.0f : 0.0f) << "frame " << engine().frameCount();
    before = ReduceTimer();
    if (multiple) ++drainFrames;
  }
  ASSERT_GE(drainFrames, 2);
  // Counts 1, 2, 3, … after the tap: every step but the first passes timeBetweenClicks (1).
  const int drains = 3 * drainFrames - 1;
  EXPECT_FLOAT_EQ(Meter(), start - 0.5f * static_cast<float>(drains));

  Click().interval = 4;
  before = ReduceTimer();
  for (int i = 0; i < 8; ++i) {
    engine().RunFrame(kStep);
    EXPECT_EQ(ReduceTimer() - before, engine().frameCount() % 4 == 0 ? 1.0f : 0.0f);
    before = ReduceTimer();
  }
}

TEST_F(ClickBattleTest, TheDrainCountCarriesOverIntoTheNextBattle) {
  EnterBattle(5);
  TicksToTheEnd();  // drained out without a tap
  ASSERT_TRUE(Active(kBattleLost));
  const float carried = ReduceTimer();
  EXPECT_GT(carried, 1.0f);

  Press(std::string(kBattleLost) + "/Regroup");
  Seconds(4.8);
  EnterBattle(48);
  EXPECT_EQ(ReduceTimer(), carried);
  // Without a tap the very first drain step already drains.
  while (ReduceTimer() == carried) Ticks(1);
  EXPECT_FLOAT_EQ(Meter(), 48.0f - 0.9f);
}

TEST_F(ClickBattleTest, TheBackdropOfTheFirstBattleStaysForTheScene) {
  store().SetInt(keys::kMySelection, 1);
  EnterCalmBattle(60);
  Ticks(1);
  EXPECT_EQ(Backdrops(), (std::vector<bool>{false, true, false}));
  TicksToTheEnd();
  Seconds(4.8);

  store().SetInt(keys::kMySelection, 2);
  EnterCalmBattle(60);
  Ticks(1);
  EXPECT_EQ(Backdrops(), (std::vector<bool>{false, true, false}));
}

TEST_F(ClickBattleTest, AContinentIndexWithoutABackdropShowsNoneAndTheBattleGoesOn) {
  for (int hostile : {7, -1}) {
    StartGame();
    PlayFirstRun();
    store().SetInt(keys::kMySelection, hostile);
    EnterCalmBattle(60);
    Ticks(1);
    EXPECT_EQ(Backdrops(), (std::vector<bool>{false, false, false})) << hostile;
    TicksToTheEnd();
    EXPECT_EQ(Loading::instance->screennum, kVictoryScreen) << hostile;
  }
}

TEST_F(ClickBattleTest, EachShowingStartsFromTheStrengthAndShowsTheBossName) {
  store().SetString(keys::kMyName, "Vito");
  EnterCalmBattle(33);
  EXPECT_EQ(Meter(), 33.0f);
  EXPECT_EQ(Click().bossName->text(), "Vito");
  TicksToTheEnd();
  Press(std::string(kBattleLost) + "/Regroup");
  Seconds(4.8);
  store().SetString(keys::kMyName, "Nico");
  EnterCalmBattle(61);
  EXPECT_EQ(Meter(), 61.0f);
  EXPECT_EQ(Click().bossName->text(), "Nico");
}

TEST_F(ClickBattleTest, AWinWritesOnlyTheFirstVictoryAndNeverRewritesIt) {
  store().SetInt(keys::kCurrentMoney, 321);
  const auto before = store().Entries();
  EnterCalmBattle(75);
  TicksToTheEnd();
  auto after = store().Entries();
  ASSERT_EQ(after.size(), before.size() + 1);
  auto victory = std::find_if(after.begin(), after.end(),
                              [](const auto& e) { return e.first == keys::kFirstVictory; });
  ASSERT_NE(victory, after.end());
  EXPECT_EQ(std::get<std::int32_t>(victory->second), 1);
  after.erase(victory);
  EXPECT_EQ(after, before);

  // A value already there is left as it is, whatever it holds.
  store().SetInt(keys::kFirstVictory, 7);
  Seconds(4.8);
  EnterCalmBattle(75);
  TicksToTheEnd();
  EXPECT_EQ(store().GetInt(keys::kFirstVictory), 7);
  EXPECT_EQ(store().GetInt(keys::kCurrentMoney), 321);
}

}  // namespace
}  // namespace turf
