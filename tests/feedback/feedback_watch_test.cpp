#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "feedback/FeedbackWatch.h"
#include "flow/Loading.h"
#include "platform/DrawnFrame.h"
#include "platform/FillBar.h"
#include "platform/Label.h"
#include "scenes/Texts.h"
#include "state/GameManager.h"

namespace turf::render {
namespace {

using sound::Effect;

constexpr const char* kEarn = "Gameplay/TopBar/earnBtn";
constexpr const char* kSeedsBuy = "Gameplay/Panels/Territory/NorthAmerica1/producttab/Seeds/buyBtn";
constexpr const char* kSeedsLevel =
    "Gameplay/Panels/Territory/NorthAmerica1/producttab/Seeds/level";
constexpr const char* kSeedsBar = "Gameplay/Panels/Territory/NorthAmerica1/producttab/Seeds/bar";
constexpr const char* kDeliveryTab = "Gameplay/Panels/Territory/NorthAmerica1/deliverybtn";

class FeedbackWatchTest : public turf::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    PlayFirstRun();
    watch.Update(engine());
  }
  // A press and its frame, then the watch's look at it.
  void Tap(const char* path) {
    Press(path);
    watch.Update(engine());
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      watch.Update(engine());
    }
  }
  void OpenNorthAmerica1() {
    store().SetInt("MySelection", 0);
    store().SetInt("Continent", 0);
    for (const char* p : {"Gameplay/Panels/World", "Gameplay/Panels/Territory"}) {
      Object(p).SetShown(false);
    }
    Object("Gameplay/Panels/Territory").SetShown(true);
    Step(1);
  }
  bool Heard(Effect e) const { return (watch.sounds() & (1u << static_cast<unsigned>(e))) != 0; }
  std::vector<std::string> Texts() {
    watch.Overlays(engine().gameTime(), items);
    std::vector<std::string> texts;
    for (const DrawnItem& item : items) {
      if (item.kind() == ElementKind::Label) {
        texts.emplace_back(item.as<ElementKind::Label>().text);
      }
    }
    return texts;
  }
  std::string Caption(const char* buy) { return Get<Label>(std::string(buy) + "/Text").text(); }

  FeedbackWatch watch;
  std::vector<DrawnItem> items;
};

TEST_F(FeedbackWatchTest, AnEarnTapChimesAndRaisesAPlusOneThatFades) {
  Tap(kEarn);
  EXPECT_TRUE(Heard(Effect::Coin));
  EXPECT_EQ(Texts(), std::vector<std::string>{"+1"});
  EXPECT_TRUE(watch.animating(engine().gameTime()));
  Step(static_cast<int>(kRiseSeconds * 60) + 1);
  EXPECT_TRUE(Texts().empty());
  EXPECT_FALSE(watch.animating(engine().gameTime()));
  EXPECT_EQ(watch.sounds(), 0u) << "a frame without a tap is silent";
}

// A refusal does nothing visible and makes no sound: the caption told it before the tap.
TEST_F(FeedbackWatchTest, ARefusedPurchaseIsSilentAndAGrantedOneEasesItsBar) {
  OpenNorthAmerica1();
  store().SetInt("CurrentMoney", 10);  // seeds cost 15
  Step(1);
  EXPECT_EQ(Caption(kSeedsBuy), "Need $15");
  Tap(kSeedsBuy);
  EXPECT_EQ(watch.sounds(), 0u);
  EXPECT_TRUE(Texts().empty());
  EXPECT_FALSE(watch.animating(engine().gameTime()));
  EXPECT_EQ(store().GetInt("CurrentMoney"), 10) << "the refusal is the game's own";

  store().SetInt("CurrentMoney", 100);
  Step(1);
  EXPECT_EQ(Caption(kSeedsBuy), "Buy");
  const float before = Get<FillBar>(kSeedsBar).fill();
  Tap(kSeedsBuy);
  EXPECT_TRUE(Heard(Effect::Purchase));
  EXPECT_EQ(Get<Label>(kSeedsLevel).text(), "4/6");
  watch.Overlays(engine().gameTime(), items);
  bool eased = false;
  for (const DrawnItem& item : items) {
    if (item.kind() != ElementKind::Fill) continue;
    const float shown = item.as<ElementKind::Fill>().fill;
    eased = shown >= before && shown < Get<FillBar>(kSeedsBar).fill();
  }
  EXPECT_TRUE(eased) << "the bar is drawn on its way from the old fill to the new";
}

// A balance that moved in the quiet frames before must not make the next refused tap sound
// granted, nor the captions lag.
TEST_F(FeedbackWatchTest, TheBalanceMovingInQuietFramesLeavesTheNextRefusalARefusal) {
  OpenNorthAmerica1();
  store().SetInt("CurrentMoney", 200);
  Step(3);
  EXPECT_EQ(Caption(kSeedsBuy), "Buy");
  store().SetInt("CurrentMoney", 10);
  Step(3);
  EXPECT_EQ(Get<Label>("Gameplay/TopBar/totalMoney").text(), "10");
  EXPECT_EQ(Caption(kSeedsBuy), "Need $15");
  Tap(kSeedsBuy);
  EXPECT_EQ(watch.sounds(), 0u);
}

TEST_F(FeedbackWatchTest, ABuyAtTheTopSaysMaxAndItsRefusalIsSilent) {
  store().SetInt("NAmerica1Seeds", 6);
  store().SetInt("CurrentMoney", 1000);
  OpenNorthAmerica1();
  Step(1);
  EXPECT_EQ(Caption(kSeedsBuy), "MAX");
  Tap(kSeedsBuy);
  EXPECT_EQ(watch.sounds(), 0u);
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(store().GetInt("CurrentMoney"), 1000);
}

TEST_F(FeedbackWatchTest, ControlsThatOnlyMoveClickSoftly) {
  OpenNorthAmerica1();
  Tap(kDeliveryTab);
  EXPECT_EQ(watch.sounds(), 1u << static_cast<unsigned>(Effect::Click));
  EXPECT_TRUE(Texts().empty());
}

TEST_F(FeedbackWatchTest, EachHitSoundsAndFlaresTheHeadsOfTheMeterAndThePercentageBar) {
  Loading::instance->setscreen(kBattleScreen);
  Object("Gameplay/Loading").SetShown(true);
  while (!Active("Gameplay/Panels/Battle")) Step(1);
  const char* fight = "Gameplay/Panels/Battle/fightBtn";
  const Rect meter = Object("Gameplay/Panels/Battle/clickMeter").AbsoluteRect();
  const Rect points = Object("Gameplay/Panels/Battle/Readout/battlepoints").AbsoluteRect();
  Tap(fight);
  EXPECT_TRUE(Heard(Effect::Hit));
  EXPECT_EQ(watch.hits(), 1) << "a phone vibrates once";
  watch.Overlays(engine().gameTime(), items);
  // Each bar's leading edge flares: a small patch over the bar, not a wash of all of it.
  int pulsed = 0;
  for (const DrawnItem& item : items) {
    const Rect& r = item.rect;
    for (const Rect& target : {meter, points}) {
      const bool over = r.x < target.x + target.w && target.x < r.x + r.w &&
                        r.y < target.y + target.h && target.y < r.y + r.h;
      if (over && r.w * r.h < target.w * target.h / 4) ++pulsed;
    }
  }
  EXPECT_EQ(pulsed, 2);
  Step(1);
  EXPECT_EQ(watch.hits(), 0);
}

TEST_F(FeedbackWatchTest, ALostBattleSoundsItsDefeatOnceWhenItsPanelShows) {
  Loading::instance->setscreen(kBattleScreen);
  Object("Gameplay/Loading").SetShown(true);
  while (!Active("Gameplay/Panels/Battle")) Step(1);
  int defeats = 0;
  for (int frame = 0; frame < 900; ++frame) {  // no taps: the meter drains away
    Step(1);
    if (Heard(Effect::Defeat)) {
      ++defeats;
      EXPECT_TRUE(Active("Gameplay/Overlays/BattleLost"));
    }
    EXPECT_FALSE(Heard(Effect::Victory));
  }
  EXPECT_EQ(defeats, 1);
}

// A win is answered in the frame it happens, as a loss is: the fanfare and "Won!" over the
// loading screen, not 4.8 s later when the victory panel opens, which adds no second fanfare.
TEST_F(FeedbackWatchTest, AWonBattleSoundsItsFanfareAndSaysWonTheMomentItIsWon) {
  GameManager::instance->preparationpoints = 48;  // a full preparation
  Loading::instance->setscreen(kBattleScreen);
  Object("Gameplay/Loading").SetShown(true);
  while (!Active("Gameplay/Panels/Battle")) Step(1);
  int frames = 0;
  while (Active("Gameplay/Panels/Battle") && frames < 900) {
    // A hit every tenth frame keeps the drain away and the meter above 50.
    if (frames % 10 == 0) {
      Tap("Gameplay/Panels/Battle/fightBtn");
    } else {
      Step(1);
    }
    ++frames;
    if (Active("Gameplay/Panels/Battle")) {
      EXPECT_FALSE(Heard(Effect::Victory));
    }
  }
  ASSERT_EQ(Loading::instance->screennum, kVictoryScreen) << "the battle was not won";
  EXPECT_TRUE(Active("Gameplay/Loading"));
  EXPECT_TRUE(Heard(Effect::Victory)) << "the win's own frame is silent";
  const std::vector<std::string> said = Texts();
  EXPECT_NE(std::find(said.begin(), said.end(), texts::kWon), said.end());

  // It stays a moment, over the loading screen, then goes; the victory panel opens quietly.
  Step(static_cast<int>(kWonSeconds * 60) + 1);
  EXPECT_TRUE(Texts().empty());
  EXPECT_TRUE(Active("Gameplay/Loading"));
  int fanfares = 0;
  while (!Active("Gameplay/Panels/Victory")) {
    Step(1);
    if (Heard(Effect::Victory)) ++fanfares;
  }
  EXPECT_EQ(fanfares, 0);
}

}  // namespace
}  // namespace turf::render
