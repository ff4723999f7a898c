// The game as assistive technology is told it: the live controls named by their captions, the
// texts not covered, in reading order; the keyboard's focus moving through the controls and
// pressing them as a tap does; the words told when the screen changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "access/AccessibleFrame.h"
#include "access/Announcer.h"
#include "access/KeyboardFocus.h"
#include "platform/DrawnFrame.h"
#include "territories/Territories.h"

namespace turf::render {
namespace {

using Role = AccessibleItem::Role;

class AccessibleFrameTest : public turf::testing::GameFixture {
 protected:
  const AccessibleFrame& Describe() {
    DescribeFrame(engine(), Pointer{}, frame);
    DescribeAccessibly(engine(), frame, access);
    return access;
  }
  std::vector<std::string> Names(Role role) {
    std::vector<std::string> names;
    for (const AccessibleItem& item : Describe().items) {
      if (item.role == role) names.push_back(item.name);
    }
    return names;
  }
  const AccessibleItem* Find(std::string_view name) {
    for (const AccessibleItem& item : Describe().items) {
      if (item.name == name) return &item;
    }
    return nullptr;
  }
  // Runs frames as a front end does, telling the announcer after each.
  std::vector<std::string> Told(int frames) {
    std::vector<std::string> told;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      announcer.Update(engine(), Describe(), said);
      for (const Announcement& a : said) told.push_back(a.text);
    }
    return told;
  }
  void OpenTerritory() {
    Press("Gameplay/Panels/World/NorthAmerica/openBtn");
    Seconds(4.8);
    Press("Gameplay/Panels/Continent/NorthAmericaMap/Territory1/enterBtn");
    Seconds(4.8);
  }

  DrawnFrame frame;
  AccessibleFrame access;
  Announcer announcer;
  std::vector<Announcement> said;
};

TEST_F(AccessibleFrameTest, TheNameEntryOffersItsFieldAndConfirmAndNothingItCovers) {
  ToGameplay();
  Seconds(4.8);
  // The top bar's controls lie under the name entry's panel: no tap reaches them.
  EXPECT_EQ(Names(Role::Button), std::vector<std::string>{"Confirm"});
  EXPECT_EQ(Names(Role::Field).size(), 1u);
  const std::vector<std::string> texts = Names(Role::Text);
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0], "Name your boss");
  EXPECT_EQ(texts[1], "At least three characters.");
}

TEST_F(AccessibleFrameTest, HomeReadsFromTheTopBarDownAndNamesEachOpenByItsContinent) {
  PlayFirstRun();
  const std::vector<std::string> buttons = Names(Role::Button);
  const std::vector<std::string> expected{"\u266A On", "+1", "North America: Open",
                                          "South America: Open", "Europe: Open"};
  EXPECT_EQ(buttons, expected);
  const std::vector<std::string> texts = Names(Role::Text);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "$ 700");  // the sign and the figure side by side read as one
  EXPECT_NE(std::find(texts.begin(), texts.end(), "World"), texts.end());
}

TEST_F(AccessibleFrameTest, PurchasesAreNamedByWhatTheyBuyAndTheClosedTabSaysItCannotBePressed) {
  PlayFirstRun();
  OpenTerritory();
  const AccessibleItem* seeds = Find("Seeds: Buy");
  ASSERT_NE(seeds, nullptr);
  EXPECT_TRUE(seeds->pressable);
  const AccessibleItem* open = Find("Product");  // the tab shown now
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->role, Role::Button);
  EXPECT_FALSE(open->pressable);
  // The page's "Territory" title lies under its backdrop: not read.
  const std::vector<std::string> texts = Names(Role::Text);
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Territory"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "North America 1"), texts.end());
}

TEST_F(AccessibleFrameTest, TabMovesThroughTheLiveControlsInReadingOrderAndWraps) {
  PlayFirstRun();
  KeyboardFocus focus;
  std::vector<const Component*> order;
  for (const AccessibleItem* c : Describe().Controls()) order.push_back(c->element);
  ASSERT_EQ(order.size(), 5u);
  for (std::size_t i = 0; i <= order.size(); ++i) {
    focus.Move(engine(), frame, 1);
    EXPECT_EQ(focus.Current(engine()), order[i % order.size()]) << i;
  }
  focus.Move(engine(), frame, -1);
  EXPECT_EQ(focus.Current(engine()), order.back());
  focus.Move(engine(), frame, -1);
  EXPECT_EQ(focus.Current(engine()), order[order.size() - 2]);
}

TEST_F(AccessibleFrameTest, EnterPressesTheFocusedControlAsATapDoesAndTheRingFollowsIt) {
  PlayFirstRun();
  KeyboardFocus focus;
  Describe();
  focus.Move(engine(), frame, 1);
  focus.Move(engine(), frame, 1);  // "+1"
  std::vector<DrawnItem> ring;
  focus.AppendRing(engine(), ring);
  ASSERT_FALSE(ring.empty());
  const Rect earn = Object("Gameplay/TopBar/earnBtn").AbsoluteRect();
  EXPECT_LT(ring[0].rect.x, earn.x);
  EXPECT_LT(ring[0].rect.y, earn.y);
  const int before = std::stoi(Get<Label>("Gameplay/TopBar/totalMoney").text());
  ASSERT_TRUE(focus.Press(engine()));
  Frames(1);
  EXPECT_EQ(std::stoi(Get<Label>("Gameplay/TopBar/totalMoney").text()), before + 1);

  // A routing covers the controls: the focus lets go, and no ring is left.
  focus.Move(engine(), frame, 1);  // "North America: Open"
  ASSERT_TRUE(focus.Press(engine()));
  Frames(2);
  EXPECT_EQ(focus.Current(engine()), nullptr);
  EXPECT_FALSE(focus.Press(engine()));
  ring.clear();
  focus.AppendRing(engine(), ring);
  EXPECT_TRUE(ring.empty());
}

TEST_F(AccessibleFrameTest, TellsTheBalanceALevelBoughtAndTheHeadingOfEachScreen) {
  PlayFirstRun();
  Told(1);  // takes note of how things stand
  Press("Gameplay/TopBar/earnBtn");
  announcer.Update(engine(), Describe(), said);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_TRUE(said[0].balance);
  EXPECT_EQ(said[0].text, "Balance $701");

  Press("Gameplay/Panels/World/NorthAmerica/openBtn");
  std::vector<std::string> told = Told(60 * 5);
  EXPECT_NE(std::find(told.begin(), told.end(), "North America"), told.end());
  Press("Gameplay/Panels/Continent/NorthAmericaMap/Territory1/enterBtn");
  Told(60 * 5);
  Press("Gameplay/Panels/Territory/NorthAmerica1/producttab/Seeds/buyBtn");
  announcer.Update(engine(), Describe(), said);
  bool level = false, balance = false;
  for (const Announcement& a : said) {
    level = level || a.text == "Seeds level 4/6";
    balance = balance || a.balance;
  }
  EXPECT_TRUE(level);
  EXPECT_TRUE(balance);

  // Seeds to the top, then once more: refused, which shows nothing and tells nothing.
  for (int i = 0; i < 2; ++i)
    Press("Gameplay/Panels/Territory/NorthAmerica1/producttab/Seeds/buyBtn");
  announcer.Update(engine(), Describe(), said);
  Press("Gameplay/Panels/Territory/NorthAmerica1/producttab/Seeds/buyBtn");
  announcer.Update(engine(), Describe(), said);
  EXPECT_TRUE(said.empty());
}

TEST_F(AccessibleFrameTest, TellsTheCountdownAtItsMomentsAndTheBattlesResult) {
  PlayFirstRun();
  OpenTerritory();
  Told(1);
  Press("Gameplay/Panels/Territory/NorthAmerica1/battleBtn");
  Press("Gameplay/Overlays/Briefing/Card/startBtn");
  // The preparation's countdown, then the battle's until the untouched meter drains: a loss.
  const std::vector<std::string> told = Told(60 * 26);
  auto count = [&](std::string_view s) { return std::count(told.begin(), told.end(), s); };
  EXPECT_EQ(count("10 seconds left"), 2);
  EXPECT_EQ(count("5 seconds left"), 1);
  EXPECT_EQ(count("1 second left"), 1);
  EXPECT_EQ(count("9 seconds left"), 0);
  EXPECT_EQ(count("Battle lost"), 1);
}

TEST_F(AccessibleFrameTest, TellsAConquestByTheTerritorysName) {
  PlayFirstRun();
  Told(1);
  // Every stat of North America 1 at the top: the continent map counts its three categories
  // when it opens, and the third makes the conquest.
  using namespace territory;
  for (int category = 0; category < kCategories; ++category) {
    for (int slot = 0; slot < kStatsPerCategory; ++slot) {
      store().SetInt(kLevelKeys[kFirstTerritory][category][slot].view(), kTopLevel);
    }
  }
  Press("Gameplay/Panels/World/NorthAmerica/openBtn");
  const std::vector<std::string> told = Told(60 * 5);
  EXPECT_EQ(std::count(told.begin(), told.end(), "North America 1 conquered"), 1);
  EXPECT_EQ(std::count(told.begin(), told.end(), "North America"), 1);
}

// Tab until the control named `name` holds the focus; false when no control has that name.
bool FocusOn(KeyboardFocus& focus, const Engine& engine, AccessibleFrame& access,
             const DrawnFrame& frame, std::string_view name) {
  DescribeAccessibly(engine, frame, access);
  for (std::size_t i = 0; i <= access.items.size(); ++i) {
    focus.Move(engine, frame, 1);
    for (const AccessibleItem& item : access.items) {
      if (item.name == name && item.element == focus.Current(engine)) return true;
    }
  }
  return false;
}

TEST_F(AccessibleFrameTest, ABattleIsWonFromTheKeyboardAlone) {
  PlayFirstRun();
  OpenTerritory();
  KeyboardFocus focus;
  auto press = [&](std::string_view name) {
    Describe();
    ASSERT_TRUE(FocusOn(focus, engine(), access, frame, name)) << name;
    ASSERT_TRUE(focus.Press(engine()));
    Frames(1);
  };
  press("Battle");
  press("Start");
  press("Arms: Buy");
  press("Arms: Buy");
  Seconds(10);
  Seconds(4.8);
  Describe();
  ASSERT_TRUE(FocusOn(focus, engine(), access, frame, "HIT!"));
  // Enter held or pressed again and again: a tap every seventh frame, as a quick finger gives.
  for (int f = 0; f < 60 * 10 && focus.Press(engine()); f += 7) Frames(7);
  Seconds(5);
  EXPECT_EQ(Get<Label>("Gameplay/Panels/Victory/Headline").text(), "Victory!");
  EXPECT_TRUE(Active("Gameplay/Panels/Victory/Headline"));
}

TEST_F(AccessibleFrameTest, WhatIsDrawnOverTheFrameIsNeverReadAsAnElement) {
  PlayFirstRun();
  Describe();
  // A banner as the feedback appends it: keyed by an address that is no element at all.
  static const double kNotAnElement = 0;
  DrawnItem& banner = frame.items.emplace_back();
  banner.rect = Rect{0, 400, 720, 200};
  banner.element = reinterpret_cast<const Component*>(&kNotAnElement);
  LabelLook words;
  words.text = "Won!";
  banner.look = words;
  DescribeAccessibly(engine(), frame, access);
  for (const AccessibleItem& item : access.items) EXPECT_NE(item.name, "Won!");
  EXPECT_FALSE(access.items.empty());
}

TEST(CountdownWordsTest, OnlyTheToldMoments) {
  EXPECT_EQ(CountdownWords("10s"), "10 seconds left");
  EXPECT_EQ(CountdownWords("1s"), "1 second left");
  EXPECT_EQ(CountdownWords("4s"), "");
  EXPECT_EQ(CountdownWords("s"), "");
  EXPECT_EQ(CountdownWords("10"), "");
  EXPECT_EQ(CountdownWords("x5s"), "");
}

}  // namespace
}  // namespace turf::render
