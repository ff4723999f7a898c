// The screen table against the game built from it: each row's panel is the list's entry at its
// index, under its path and title, and back from it goes where the row says.
#include "scenes/Screens.h"

#include <gtest/gtest.h>

#include <string>

#include "flow/Loading.h"
#include "flow/TopBar.h"
#include "platform/Label.h"
#include "state/GameManager.h"
#include "support/GameFixture.h"

namespace turf {
namespace {

using screens::kScreens;
using screens::ScreenRow;
using testing::GameFixture;

constexpr const char* kLoading = "Gameplay/Loading";
constexpr const char* kBack = "Gameplay/TopBar/backBtn";

class ScreensTest : public GameFixture {
 protected:
  // The one panel of the list that is shown, by its row; fails on none or two.
  const ScreenRow* ShownScreen() {
    const ScreenRow* shown = nullptr;
    for (const ScreenRow& row : kScreens) {
      if (!Active(row.path)) continue;
      EXPECT_EQ(shown, nullptr) << shown->title << " and " << row.title << " are both shown";
      shown = &row;
    }
    EXPECT_NE(shown, nullptr) << "no panel of the list is shown";
    return shown;
  }

  void RouteTo(Screen screen) {
    Loading::instance->setscreen(screen);
    Object(kLoading).SetShown(true);
    Seconds(4.8);
    ASSERT_FALSE(Active(kLoading));
  }
};

TEST_F(ScreensTest, EachRowNamesThePanelTheListHoldsAtItsIndex) {
  PlayFirstRun();
  const auto& panels = Loading::instance->allpanels;
  ASSERT_EQ(panels.size(), kScreens.size());
  for (const ScreenRow& row : kScreens) {
    GameObject& panel = Object(row.path);
    EXPECT_EQ(panels[row.index], &panel) << row.title;
    EXPECT_EQ(panel.name(), row.title);
    EXPECT_EQ(panel.Path(), row.path);
    EXPECT_EQ(Get<Label>(std::string(row.path) + "/Title").text(), row.title);
  }
}

// Back as the player has it where the button is offered; where it is not (home, the battle),
// the operation the button would call, so the row's target is still what the game does.
TEST_F(ScreensTest, BackFromEachScreenReachesTheRowsTarget) {
  for (const ScreenRow& row : kScreens) {
    SCOPED_TRACE(std::string(row.title));
    StartGame();
    PlayFirstRun();
    // Strength enough that a click battle left alone still runs when back's loading run ends;
    // a weaker one empties, is lost and sends the next routing home whatever back chose.
    GameManager::instance->preparationpoints = 48;
    RouteTo(row.index);
    const ScreenRow* shown = ShownScreen();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->index, row.index);
    EXPECT_EQ(Active(kBack), row.backOffered);

    if (row.backOffered) {
      Press(kBack);
    } else {
      Get<TopBar>("Gameplay/TopBar").ClosePanel();
    }
    EXPECT_EQ(Loading::instance->screennum, row.back);
    EXPECT_TRUE(Active(kLoading));
    Seconds(4.8);
    shown = ShownScreen();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->index, row.back) << "back reached " << shown->title;
    EXPECT_EQ(Active(kBack), screens::Row(row.back).backOffered);
  }
}

}  // namespace
}  // namespace turf
