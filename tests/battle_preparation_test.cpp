// Battle preparation on the real scene: the nine purchases, their limits and fills, the
// countdown and the hand-over to the click battle.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "platform/PreferenceStore.h"
#include "state/SaveKeys.h"

namespace turf {
namespace {

using testing::BattleFixture;
using testing::FieldValue;
using testing::kLoadingScreen;
using testing::kPreparation;

// Drives the preparation panel on the built scene and checks what purchases, refusals, showings
// and endings leave in the saved money, the strength, the counters, the bars and the labels.
// OpenPreparation saves the continent and the balance, then shows the panel; from there a test
// presses the scene's buttons, calls the purchase methods directly or lets frames pass. Loops that
// compare totals start a new game for each case, because money and strength add up from one
// purchase to the next. Bars and labels are arrays indexed by continent, while a counter belongs
// to one purchase method.
class PreparationTest : public BattleFixture {
 protected:
  // What the battle control does; the scene's buttons are pressed where it matters.
  void OpenPreparation(int continent = 0, int money = 1000) {
    // Both entries are saved before the panel appears, so whatever it reads on showing already
    // belongs to this test.
    store().SetInt(keys::kMySelection, continent);
    store().SetInt(keys::kCurrentMoney, money);
    Object(kPreparation).SetShown(true);
  }
  int Money() { return store().GetInt(keys::kCurrentMoney); }
  int Counter(std::string_view name) { return FieldValue<std::int32_t>(Prep(), name); }
  float Readiness() { return Prep().preparationPercent->fill(); }
  // The continent is given by index and the kind by its object's name: (0, "Arms") presses
  // Env0/Arms/Buy under the panel.
  void PressBuy(int continent, std::string_view kind) {
    Press(std::string(kPreparation) + "/Env" + std::to_string(continent) + "/" + std::string(kind) +
          "/Buy");
  }
};

// One reinforcement, bought through North America's buttons until it is refused.
struct KindCase {
  const char* kind;
  int price;
  int points;
  const char* counter;
  // The length doubles as the kind's limit: three entries for Gangsta mean the fourth press must
  // be refused. The labels are read with the same index, so both lists need the same length.
  std::vector<float> fills;  // after each allowed purchase
  std::vector<const char*> labels;
};

TEST_F(PreparationTest, EachKindFillsItsBarUpToItsLimitAndThenRefuses) {
  const KindCase cases[] = {
      {"Arms", 30, 7, "armvalue", {0.5f, 1.0f}, {"1/2", "2/2"}},
      {"Gangsta", 25, 8, "gangstavalue", {0.35f, 0.7f, 1.0f}, {"1/3", "2/3", "3/3"}},
      {"Cars", 40, 9, "carsvalue", {0.5f, 1.0f}, {"1/2", "2/2"}},
  };
  for (const KindCase& k : cases) {
    SCOPED_TRACE(k.kind);
    // A new game for each kind keeps the sums below to that kind's purchases alone: three Gangsta
    // leave 1000 - 75 = 925 in money and 5 + 24 = 29 in strength.
    StartGame();
    PlayFirstRun();
    OpenPreparation();
    const std::string base = std::string(kPreparation) + "/Env0/" + k.kind;
    for (std::size_t n = 0; n < k.fills.size(); ++n) {
      PressBuy(0, k.kind);
      EXPECT_EQ(Get<FillBar>(base + "/Fill").fill(), k.fills[n]) << "purchase " << n + 1;
      EXPECT_EQ(Text(base + "/Count"), k.labels[n]);
      EXPECT_EQ(Counter(k.counter), static_cast<int>(n + 1));
      EXPECT_EQ(Money(), 1000 - k.price * static_cast<int>(n + 1));
      EXPECT_EQ(Strength(), 5 + k.points * static_cast<int>(n + 1));
      // Readiness grows by the same step whatever the kind, to 0.2529 after three purchases. The
      // expected value comes from one multiplication, which can round differently from repeated
      // adding, so the comparison allows a few units in the last place.
      EXPECT_FLOAT_EQ(Readiness(), 0.06f + 0.0643f * static_cast<float>(n + 1));
    }
    // Taken after the last allowed purchase. Two Arms leave 940, far above the price of 30, so the
    // refusal that follows can only come from the limit.
    const int moneyBefore = Money();
    const float readinessBefore = Readiness();
    PressBuy(0, k.kind);
    EXPECT_EQ(Money(), moneyBefore) << "over the limit, even with money to spare";
    EXPECT_EQ(Counter(k.counter), static_cast<int>(k.fills.size()));
    EXPECT_EQ(Text(base + "/Count"), k.labels.back());
    EXPECT_EQ(Readiness(), readinessBefore);
  }
}

// Doubling a float only raises its exponent, so 0.35f + 0.35f is exactly 0.7f and the comparisons
// can be exact. A third equal step would reach 1.05, yet the bar must read 1.0.
TEST_F(PreparationTest, ThreeGangstaStepsAreExactlyPointThreeFiveThenPointSevenThenFull) {
  OpenPreparation();
  FillBar& bar = *Prep().gangstaupgradefill[0];
  Prep().IncreaseGangsta();
  EXPECT_EQ(bar.fill(), 0.35f);
  Prep().IncreaseGangsta();
  EXPECT_EQ(bar.fill(), 0.7f) << "two steps of 0.35 land exactly on 0.7 in single precision";
  Prep().IncreaseGangsta();
  EXPECT_EQ(bar.fill(), 1.0f);
}

// Tests both sides of the price: one unit short is refused and changes neither balance nor
// strength, the exact price is accepted and leaves zero.
TEST_F(PreparationTest, ABalanceEqualToThePriceBuysAndLeavesNothing) {
  struct Case {
    const char* kind;
    int price;
  };
  for (Case k : {Case{"Arms", 30}, Case{"Gangsta", 25}, Case{"Cars", 40}}) {
    SCOPED_TRACE(k.kind);
    StartGame();
    PlayFirstRun();
    OpenPreparation(0, k.price - 1);
    PressBuy(0, k.kind);
    EXPECT_EQ(Money(), k.price - 1);
    EXPECT_EQ(Strength(), 5);
    EXPECT_EQ(FieldValue<std::int32_t>(Prep(), "money"), k.price - 1)
        << "the refused attempt still notes the balance it read";
    // The balance is raised in the store while the panel stays open, so the next press must read
    // it afresh and not rely on the amount noted at the refusal.
    store().SetInt(keys::kCurrentMoney, k.price);
    PressBuy(0, k.kind);
    EXPECT_EQ(Money(), 0);
    EXPECT_GT(Strength(), 5);
  }
}

// The purchases add up as 5 + 2 * 7 + 3 * 8 = 43, which leaves the panel open, and one Cars brings
// 43 + 9 = 52, which closes it.
TEST_F(PreparationTest, FiftyTwoEndsThePreparationInTheSameFrameWithTimeLeft) {
  OpenPreparation();
  for (int i = 0; i < 2; ++i) PressBuy(0, "Arms");
  for (int i = 0; i < 3; ++i) PressBuy(0, "Gangsta");
  EXPECT_EQ(Strength(), 43);
  EXPECT_TRUE(Active(kPreparation));
  // Read before the last press, because the ending puts the time back to 10. A value above 9 shows
  // that the strength ended the preparation and not the clock.
  const float timeBefore = Prep().timeleft;
  PressBuy(0, "Cars");  // one frame: the purchase at its input step, the countdown after
  EXPECT_EQ(Strength(), 52);
  EXPECT_FALSE(Active(kPreparation));
  EXPECT_TRUE(Active(kLoadingScreen));
  EXPECT_EQ(Loading::instance->screennum, kBattleScreen);
  EXPECT_GT(timeBefore, 9.0f);
  EXPECT_EQ(Prep().timeleft, 10.0f);
  EXPECT_EQ(Counter("carsvalue"), 0) << "hiding the panel zeroes the counters";

  // Long enough for the loading screen to finish and hand over to the screen chosen above.
  Seconds(4.8);
  EXPECT_TRUE(Active(testing::kBattle));
  EXPECT_EQ(Meter(), 52.0f) << "the battle starts from the strength bought";
}

// Which counter a purchase uses depends on the method called (no prefix, S or E), while the bar
// and label it changes depend on the saved continent. The test calls methods that do not match the
// continent, so that the two can be told apart.
TEST_F(PreparationTest, PurchasesCountAgainstThePrefixWhileBarsFollowTheCurrentContinent) {
  OpenPreparation(1);
  PreparationPanel& prep = Prep();
  prep.IncreaseArm();
  prep.IncreaseArm();
  // Refused, since armvalue already stands at its limit of 2, although Sarmvalue is still 0.
  prep.IncreaseArm();  // the North America counter is used up
  EXPECT_EQ(Counter("armvalue"), 2);
  EXPECT_EQ(Counter("Sarmvalue"), 0);
  EXPECT_EQ(prep.armsupgradefill[1]->fill(), 1.0f);
  EXPECT_EQ(prep.armsupgradetxt[1]->text(), "2/2");
  EXPECT_EQ(prep.armsupgradefill[0]->fill(), 0.0f);
  EXPECT_EQ(prep.armsupgradetxt[0]->text(), "0/2");

  // South America's own button still buys, and its label shows its own counter.
  PressBuy(1, "Arms");
  EXPECT_EQ(Counter("Sarmvalue"), 1);
  EXPECT_EQ(prep.armsupgradetxt[1]->text(), "1/2");
  // Four Arms purchases were tried and three paid for: 1000 - 90 = 910 in money and 5 + 21 = 26 in
  // strength.
  EXPECT_EQ(Money(), 1000 - 3 * 30);
  EXPECT_EQ(Strength(), 5 + 3 * 7);

  // The counter is the E one, but the bar that moves is number 1, the saved continent, and not
  // number 2.
  prep.EIncreaseGangsta();
  EXPECT_EQ(Counter("Egangstavalue"), 1);
  EXPECT_EQ(prep.gangstaupgradefill[1]->fill(), 0.35f);
  EXPECT_EQ(prep.gangstaupgradefill[2]->fill(), 0.0f);
}

// A retreat keeps nothing of the preparation it left: not even its remaining time, which the
// briefing promises in full.
TEST_F(PreparationTest, EveryShowingResetsStrengthBarsLabelsCountersAndTheTime) {
  OpenPreparation(2);
  const std::string base = std::string(kPreparation) + "/Env2/";
  PressBuy(2, "Gangsta");
  PressBuy(2, "Cars");
  // One second at 60 frames a second, which brings the time below 9.
  Frames(60);
  const float left = Prep().timeleft;
  const int moneyAfter = Money();
  EXPECT_LT(left, 9.0f);

  // The press hides the panel at the frame's input step, before the countdown would run, so the
  // time must stay exactly at the value just read.
  Press(std::string(kPreparation) + "/Retreat");
  EXPECT_FALSE(Active(kPreparation));
  EXPECT_EQ(Counter("Egangstavalue"), 0);
  EXPECT_EQ(Counter("Ecarsvalue"), 0);
  Frames(120);
  EXPECT_EQ(Prep().timeleft, left) << "the countdown stops while the panel is away";

  Object(kPreparation).SetShown(true);
  EXPECT_EQ(Strength(), 5);
  EXPECT_FLOAT_EQ(Readiness(), 0.06f);
  EXPECT_EQ(Get<FillBar>(base + "Gangsta/Fill").fill(), 0.0f);
  EXPECT_EQ(Get<FillBar>(base + "Cars/Fill").fill(), 0.0f);
  EXPECT_EQ(Text(base + "Gangsta/Count"), "0/3");
  EXPECT_EQ(Text(base + "Cars/Count"), "0/2");
  EXPECT_EQ(Money(), moneyAfter) << "money spent stays spent";
  // After a retreat the time is refilled by the next showing, whereas an ending by strength or by
  // the clock refills it at once.
  EXPECT_EQ(Prep().timeleft, 10.0f);
  // A purchase after the return counts from zero again, so the limit applies to each showing
  // separately.
  PressBuy(2, "Gangsta");
  EXPECT_EQ(Counter("Egangstavalue"), 1);
}

TEST_F(PreparationTest, EveryTerritoryPageOpensThePreparationAndRetreatLeadsBack) {
  const char* const pages[] = {"NorthAmerica1", "SouthAmerica1", "Europe1",
                               "NorthAmerica2", "SouthAmerica2", "Europe2"};
  const std::string back = "Gameplay/TopBar/backBtn";
  for (int t = 0; t < 6; ++t) {
    SCOPED_TRACE(pages[t]);
    const std::string page = std::string("Gameplay/Panels/Territory/") + pages[t];
    // The page order has to match this arithmetic: t = 4 gives selection 1 and continent entry 1,
    // which is SouthAmerica2.
    store().SetInt(keys::kMySelection, t % 3);
    store().SetInt(keys::kContinent, t / 3);
    Loading::instance->setscreen(kTerritoryScreen);
    Object(kLoadingScreen).SetShown(true);
    Seconds(4.8);
    ASSERT_TRUE(Active(page));
    ASSERT_TRUE(Active(back));

    Press(page + "/battleBtn");
    EXPECT_FALSE(Active(kPreparation)) << "the briefing first: the countdown waits for Start";
    Press("Gameplay/Overlays/Briefing/Card/startBtn");
    EXPECT_TRUE(Active(kPreparation));
    EXPECT_EQ(Strength(), 5);
    EXPECT_FALSE(Active(back)) << "going back would leave the countdown running";
    Press(std::string(kPreparation) + "/Retreat");
    EXPECT_FALSE(Active(kPreparation));
    EXPECT_TRUE(Active(page));
    EXPECT_TRUE(Active(back));
  }
}

TEST_F(PreparationTest, OnlyTheCurrentContinentsBackdropShows) {
  for (int continent : {0, 1, 2}) {
    OpenPreparation(continent);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Active(std::string(kPreparation) + "/Env" + std::to_string(i)), i == continent)
          << "continent " << continent << ", backdrop " << i;
    }
    // Hidden again so that the next continent gets a real showing instead of finding the panel
    // already open.
    Object(kPreparation).SetShown(false);
  }
}

// Take empties the log, so each check sees only the lines since the one before. The showing logs
// at once, without a frame; the first active frame adds its line a single time, which is why the
// second showing plus a frame yields one line and not two.
TEST_F(PreparationTest, TheDebugLineComesAtFirstActiveAndAtEveryShowing) {
  session->log().Take();
  OpenPreparation();
  EXPECT_EQ(session->log().Take(), std::vector<std::string>{"...."}) << "the showing";
  Frames(1);
  EXPECT_EQ(session->log().Take(), std::vector<std::string>{"...."}) << "first active";
  Object(kPreparation).SetShown(false);
  Object(kPreparation).SetShown(true);
  Frames(1);
  EXPECT_EQ(session->log().Take(), std::vector<std::string>{"...."}) << "a later showing only";
}

TEST_F(PreparationTest, TheCountdownRunsOutToTheBattleAndStartsAgainFromTen) {
  OpenPreparation();
  Frames(1);
  EXPECT_EQ(Text(std::string(kPreparation) + "/timetxt"), "10s");
  // Starts at 1 for the frame already run above.
  int frames = 1;
  std::string lastLabel;
  float lastBar = 1.0f;
  // The cap of 700 ends the loop even if the panel never closes, and the frame count below then
  // fails.
  while (Active(kPreparation) && frames < 700) {
    // Label and bar are sampled before each frame, so after the loop they hold the last values
    // seen while the panel was still open.
    lastLabel = Text(std::string(kPreparation) + "/timetxt");
    lastBar = Prep().timeleftbar->fill();
    Frames(1);
    ++frames;
  }
  // 10 s * 60 = 600, with one frame of slack for the rounding of the summed frame times.
  EXPECT_NEAR(frames, 600, 1) << "ten seconds at 60 frames a second";
  EXPECT_EQ(lastLabel, "0s") << "the last frame before the end still counted down";
  // The label keeps its last text although the time itself is already back at 10.
  EXPECT_EQ(Text(std::string(kPreparation) + "/timetxt"), "0s");
  EXPECT_LT(lastBar, 0.01f);
  EXPECT_EQ(Prep().timeleft, 10.0f);
  EXPECT_EQ(Loading::instance->screennum, kBattleScreen);
  EXPECT_TRUE(Active(kLoadingScreen));
  EXPECT_EQ(Strength(), 5);

  Seconds(4.8);
  EXPECT_TRUE(Active(testing::kBattle));
  EXPECT_EQ(Meter(), 5.0f);
}

TEST_F(PreparationTest, AContinentIndexWithoutEntriesBuysButTouchesNoBarOrLabel) {
  // The arrays hold entries 0 to 2, so 3 is the first index past the end, 7 lies well beyond it
  // and -1 lies before it.
  for (int hostile : {7, -1, 3}) {
    SCOPED_TRACE(hostile);
    StartGame();
    PlayFirstRun();
    OpenPreparation(hostile);
    for (int i = 0; i < 3; ++i) {
      EXPECT_FALSE(Active(std::string(kPreparation) + "/Env" + std::to_string(i)));
    }
    // Called directly, because no backdrop is shown and so there is no visible Buy button to
    // press. One method of each prefix is used, and each raises its own counter to 1.
    Prep().IncreaseArm();
    Prep().SIncreaseGangsta();
    Prep().EIncreaseCars();
    Frames(2);
    EXPECT_EQ(Money(), 1000 - 30 - 25 - 40);
    EXPECT_EQ(Strength(), 5 + 7 + 8 + 9);
    EXPECT_EQ(Counter("armvalue") + Counter("Sgangstavalue") + Counter("Ecarsvalue"), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Prep().armsupgradefill[i]->fill(), 0.0f);
      EXPECT_EQ(Prep().gangstaupgradefill[i]->fill(), 0.0f);
      EXPECT_EQ(Prep().carsupgradefill[i]->fill(), 0.0f);
    }
    EXPECT_TRUE(Active(kPreparation));
  }
}

}  // namespace
}  // namespace turf

namespace turf {
namespace {

// The defaults a component has the moment it is made, before any scene assigns its own: the
// preparation's countdown stands at 10 s and the click battle drains every 11th frame, and a
// click battle left without the scene's tuning still measures a 10 s battle against 100.
TEST(BattleDefaultsTest, ComponentsStartFromTheRulesDefaults) {
  // Made without an engine or a scene, so the values can come only from the types themselves.
  const PreparationPanel prep;
  EXPECT_EQ(prep.timeleft, 10.0f);
  EXPECT_EQ(prep.countdownSeconds, 10.0f);
  const ClickScript click;
  EXPECT_EQ(click.interval, 11);
  EXPECT_EQ(click.battleSeconds, 10.0f);
  EXPECT_EQ(click.winningMeter, 50.0f);
  EXPECT_EQ(click.meterScale, 100.0f);
}

}  // namespace
}  // namespace turf
