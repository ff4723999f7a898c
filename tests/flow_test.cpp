// Splash, loading screen, navigation, first-run welcome, top bar and music, played on the
// real scenes.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "flow/Loading.h"
#include "flow/TopBar.h"
#include "flow/WelcomeLoad.h"
#include "platform/AudioPlayer.h"
#include "platform/FillBar.h"
#include "platform/Label.h"
#include "platform/PictureElement.h"
#include "scenes/Screens.h"
#include "state/GameManager.h"
#include "support/GameFixture.h"

namespace turf {
namespace {

using testing::GameFixture;

constexpr const char* kLoading = "Gameplay/Loading";
constexpr const char* kAskForName = "Gameplay/AskForName";
constexpr const char* kBack = "Gameplay/TopBar/backBtn";

class FlowTest : public GameFixture {
 protected:
  // Walks the whole list instead of stopping at the first active panel, so two panels shown at
  // once fail the test. Gives -1 when none is active, as while the name entry is up, since that is
  // not in the list.
  int ShownPanel() {
    int shown = -1;
    for (const screens::ScreenRow& screen : screens::kScreens) {
      if (Active(screen.path)) {
        EXPECT_EQ(shown, -1) << "two panels of the list are shown";
        shown = screen.index;
      }
    }
    return shown;
  }
  std::string LoadingPicture() { return Get<PictureElement>(kLoading).picture.name; }
};

TEST_F(FlowTest, SplashLoadsTheGameplaySceneAfterTwoSeconds) {
  Frames(120);
  EXPECT_EQ(engine().sceneIndex(), 0);
  Frames(1);  // the splash started at frame 1, so its two seconds end at frame 121
  EXPECT_EQ(engine().sceneIndex(), 1);
  EXPECT_NE(GameManager::instance, nullptr);
  EXPECT_NE(engine().FindObject("Survivors/GameManager"), nullptr);
}

// A loading run is twelve steps of 0.4 s: 12 * 24 frames = 288. Checking at 287 and again one
// frame later pins the end to a single frame.
TEST_F(FlowTest, FirstRoutingComesExactly288FramesAfterTheShowingAndOpensTheNameEntry) {
  ToGameplay();
  ASSERT_TRUE(Active(kLoading));
  Frames(287);
  EXPECT_TRUE(Active(kLoading));
  EXPECT_FLOAT_EQ(Get<FillBar>("Gameplay/Loading/loadingbar").fill(), 1.0f);  // full from step 10
  Frames(1);
  EXPECT_FALSE(Active(kLoading));
  EXPECT_TRUE(Active(kAskForName));
  EXPECT_EQ(ShownPanel(), -1) << "no panel of the list is touched before a name is given";
  EXPECT_FALSE(Active(kBack));
  // The run empties its bar and its time as it ends, so the next showing starts from nothing.
  EXPECT_FLOAT_EQ(Get<FillBar>("Gameplay/Loading/loadingbar").fill(), 0.0f);
  EXPECT_FLOAT_EQ(Loading::instance->waittime, 0.0f);
}

// Only neighbours are compared: a picture may come back later, just not twice in a row. Several
// seeds are tried because the choice is random.
TEST_F(FlowTest, LoadingPicturesNeverRepeatAndTheFirstIsNeverPictureZero) {
  for (std::uint32_t seed : {1u, 2u, 3u, 7u, 42u, 1234u}) {
    StartGame(seed);
    ToGameplay();
    std::vector<std::string> seen{LoadingPicture()};
    EXPECT_NE(seen.front(), "loading0") << "seed " << seed;
    for (int run = 0; run < 15; ++run) {
      // The run has to finish and hide the screen first; showing an object that is already active
      // would start no new run and pick no new picture.
      Seconds(4.8);
      Object(kLoading).SetShown(true);
      seen.push_back(LoadingPicture());
      EXPECT_NE(seen[seen.size() - 1], seen[seen.size() - 2]) << "seed " << seed;
    }
  }
}

// Back does not always step down by one panel: from victory it goes straight to home, passing over
// the battle and the territory. Home is the lower end and stays where it is.
TEST_F(FlowTest, BackStepsTheIndexAndNeverLeavesThePanelList) {
  struct Case {
    int from, to;
  };
  for (Case c : {Case{kVictoryScreen, kHomeScreen}, Case{kBattleScreen, kTerritoryScreen},
                 Case{kTerritoryScreen, kContinentsScreen}, Case{kContinentsScreen, kHomeScreen},
                 Case{kHomeScreen, kHomeScreen}}) {
    StartGame();
    PlayFirstRun();
    // Writing the index directly puts the game at the starting panel without playing a loading run
    // to get there.
    Loading::instance->screennum = c.from;
    Get<TopBar>("Gameplay/TopBar").ClosePanel();
    EXPECT_EQ(Loading::instance->screennum, c.to) << "from " << c.from;
    EXPECT_TRUE(Active(kLoading));
    Seconds(4.8);
    EXPECT_EQ(ShownPanel(), c.to) << "from " << c.from;
    EXPECT_EQ(Active(kBack), c.to != kHomeScreen);
  }
}

// The first press lowers battle to territory and starts the run; the second, 2 s in, lowers
// territory to continents. The panel is picked from the index as it stands when the run ends, so
// the territory is never shown.
TEST_F(FlowTest, BackDuringARunLowersTheIndexAgainWithoutRestartingTheRun) {
  PlayFirstRun();
  Loading::instance->screennum = kBattleScreen;
  auto& topBar = Get<TopBar>("Gameplay/TopBar");
  topBar.ClosePanel();
  Seconds(2.0);
  topBar.ClosePanel();
  EXPECT_EQ(Loading::instance->screennum, kContinentsScreen);
  // 2.0 s and 2.8 s make up the 4.8 s of the first press's run. Stopping one frame short shows
  // that the second press did not push the end back.
  Seconds(2.8 - 1.0 / 60);
  EXPECT_TRUE(Active(kLoading));
  Frames(1);
  EXPECT_FALSE(Active(kLoading));
  EXPECT_EQ(ShownPanel(), kContinentsScreen);
}

// setscreen only stores the index; a panel changes when a loading run ends, and showing the
// loading screen is what starts one.
TEST_F(FlowTest, SetscreenAloneChangesNothingUntilTheNextRouting) {
  PlayFirstRun();
  ASSERT_EQ(ShownPanel(), kHomeScreen);
  Loading::instance->setscreen(kTerritoryScreen);
  Frames(30);
  EXPECT_EQ(ShownPanel(), kHomeScreen);
  Object(kLoading).SetShown(true);
  Seconds(4.8);
  EXPECT_EQ(ShownPanel(), kTerritoryScreen);
  EXPECT_TRUE(Active(kBack));
}

TEST_F(FlowTest, NameLengthIsCountedInUtf16Units) {
  struct Case {
    const char* name;
    bool accepted;
  };
  // Three units is the least accepted, and blanks count like letters. The emoji with a letter is
  // written as two literals because "a" is a hex digit and would otherwise be read as part of the
  // escape before it.
  const Case cases[] = {
      {"", false},
      {"ab", false},
      {"abc", true},
      {"   ", true},
      {"\xF0\x9F\x98\x80", false},  // one emoji: two units
      {"\xF0\x9F\x98\x80"
       "a",
       true},                       // emoji and a letter: three
      {"\xC3\xA9\xC3\xA9", false},  // two accented letters: two units
  };
  for (const Case& c : cases) {
    StartGame();
    ToGameplay();
    Seconds(4.8);
    EnterName(c.name);
    // A refused name must leave the store untouched: no flag, no name and no starting 700, with
    // only the message to show for it.
    EXPECT_EQ(store().GetInt("firsttime"), c.accepted ? 1 : 0) << c.name;
    EXPECT_EQ(store().Contains("MyName"), c.accepted) << c.name;
    EXPECT_EQ(store().GetString("MyName"), c.accepted ? c.name : "") << c.name;
    EXPECT_EQ(store().GetInt("CurrentMoney"), c.accepted ? 700 : 0) << c.name;
    EXPECT_EQ(Active("Gameplay/AskForName/Dialog/inavlidname"), !c.accepted) << c.name;
    EXPECT_EQ(Active("Gameplay/WelcomeMessages"), c.accepted) << c.name;
  }
}

TEST_F(FlowTest, StartingMoneyIsGrantedOnlyWhenNoBalanceIsStored) {
  ToGameplay();
  Seconds(4.8);
  // A balance stored before the name is given stands in for a returning player's money: it must
  // stay 5, not become 700 or 705.
  store().SetInt("CurrentMoney", 5);
  EnterName("Vito");
  EXPECT_EQ(store().GetInt("CurrentMoney"), 5);

  // A second valid name replaces the first and leaves the rest alone.
  EnterName("ab");
  EnterName("Michael");
  EXPECT_EQ(store().GetString("MyName"), "Michael");
  EXPECT_EQ(store().GetInt("firsttime"), 1);
  EXPECT_EQ(store().GetInt("CurrentMoney"), 5);
  // The invalid-name message, once shown, stays.
  EXPECT_TRUE(Active("Gameplay/AskForName/Dialog/inavlidname"));
}

TEST_F(FlowTest, WelcomeBarFillsForTwoSecondsThenGreetsTheBossByName) {
  ToGameplay();
  Seconds(4.8);
  EnterName("Tony");
  const char* bar = "Gameplay/WelcomeMessages/WelcomeLoad";
  const char* panel = "Gameplay/WelcomeMessages/welcomepanel";
  // Two seconds are 120 frames, so the bar is still up after 119 and gives way to the panel on the
  // next.
  Frames(119);
  EXPECT_TRUE(Active(bar));
  EXPECT_FALSE(Active(panel));
  Frames(1);
  EXPECT_FALSE(Active(bar));
  EXPECT_TRUE(Active(panel));
  EXPECT_FLOAT_EQ(Get<FillBar>(bar).fill(), 1.0f);
  EXPECT_EQ(Get<Label>("Gameplay/WelcomeMessages/welcomepanel/greeting").text(), "Tony !");

  // A second showing ends its routine at once: waittime is already above 1.
  Object(panel).SetShown(false);
  Object(bar).SetShown(true);
  Seconds(3.0);
  EXPECT_TRUE(Active(bar));
  EXPECT_FALSE(Active(panel));
}

TEST_F(FlowTest, GreetingWithoutAStoredNameReadsSpaceExclamation) {
  ToGameplay();
  // The parent goes first, since a child counts as active only while its parents are.
  Object("Gameplay/WelcomeMessages").SetShown(true);
  Object("Gameplay/WelcomeMessages/welcomepanel").SetShown(true);
  EXPECT_EQ(Get<Label>("Gameplay/WelcomeMessages/welcomepanel/greeting").text(), " !");
}

TEST_F(FlowTest, WelcomeControlLeadsThroughTheLoadingScreenToHome) {
  PlayFirstRun();
  EXPECT_FALSE(Active(kAskForName));
  EXPECT_FALSE(Active("Gameplay/WelcomeMessages"));
  EXPECT_EQ(ShownPanel(), kHomeScreen);
  EXPECT_FALSE(Active(kBack));
}

TEST_F(FlowTest, TopBarShowsTheBalanceOnTheNextFrame) {
  ToGameplay();
  auto& label = Get<Label>("Gameplay/TopBar/totalMoney");
  Frames(1);
  EXPECT_EQ(label.text(), "0");
  // The smallest value has no positive counterpart in 32 bits, so a label that negated it to print
  // the digits would fail here. The others show that a minus sign is kept and that thousands are
  // not separated.
  for (int value : {-5, 1234567, std::numeric_limits<std::int32_t>::min()}) {
    store().SetInt("CurrentMoney", value);
    Frames(1);
    EXPECT_EQ(label.text(), std::to_string(value));
  }
}

// At 2147483647 one more would overflow a signed 32-bit balance, so the call has to leave it as it
// is.
TEST_F(FlowTest, EarnMoneyAddsOneAndStopsAtTheLargestBalance) {
  ToGameplay();
  Press("Gameplay/TopBar/earnBtn");
  EXPECT_EQ(store().GetInt("CurrentMoney"), 1);
  store().SetInt("CurrentMoney", std::numeric_limits<std::int32_t>::max());
  GameManager::instance->EarnMoney();
  EXPECT_EQ(store().GetInt("CurrentMoney"), std::numeric_limits<std::int32_t>::max());
}

TEST_F(FlowTest, MusicIsSilentForTwoSecondsThenPlaysOnIntoTheGameplayScene) {
  // The game manager's object leaves the splash scene for the survivors as soon as it exists.
  auto& music = Get<AudioPlayer>("Survivors/GameManager");
  // The theme starts on frame 121, the same frame on which the splash gives way to the gameplay
  // scene.
  Frames(120);
  EXPECT_FALSE(music.playing());
  Frames(1);
  EXPECT_TRUE(music.playing());
  Seconds(30);
  EXPECT_TRUE(music.playing());
  // A count of one shows that the theme ran on through the scene change and was not started
  // afresh.
  EXPECT_EQ(music.timesStarted(), 1);
  EXPECT_EQ(engine().sceneIndex(), 1);
}

TEST_F(FlowTest, RestartBeginsANewRunWithTheSameStore) {
  PlayFirstRun();
  GameManager::instance->EarnMoney();
  session->Restart();
  EXPECT_EQ(engine().frameCount(), 0u);
  EXPECT_EQ(engine().sceneIndex(), 0);
  // The loading screen belongs to the gameplay scene, so its instance must be cleared on restart;
  // a pointer kept from the old run would dangle.
  EXPECT_EQ(Loading::instance, nullptr);
  ToGameplay();
  Seconds(4.8);
  EXPECT_FALSE(Active(kAskForName)) << "a named boss never sees the name entry again";
  EXPECT_EQ(ShownPanel(), kHomeScreen);
  // The 700 of the first run plus the one earned before the restart: the balance is kept, and the
  // starting money is not granted twice.
  EXPECT_EQ(store().GetInt("CurrentMoney"), 701);
}

}  // namespace
}  // namespace turf
