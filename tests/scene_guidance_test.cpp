// What the screens tell a new player: the name field ready for typing, a briefing that holds
// the preparation's countdown until the player starts it, the strength against its goal.
#include <gtest/gtest.h>

#include <string>

#include "battle_fixture.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/TextInput.h"

namespace turf {
namespace {

using testing::kPreparation;

constexpr const char* kPage = "Gameplay/Panels/Territory/NorthAmerica1";
constexpr const char* kBriefing = "Gameplay/Overlays/Briefing";
constexpr const char* kStart = "Gameplay/Overlays/Briefing/Card/startBtn";

class GuidanceTest : public testing::BattleFixture {
 protected:
  // Shows the territory page directly instead of routing through the loading screen. The two
  // stored choices are set before the panel is shown, and one frame runs so that the engine has
  // updated before a test presses anything.
  void OpenPage() {
    store().SetInt("MySelection", 0);
    store().SetInt("Continent", 0);
    Object("Gameplay/Panels/World").SetShown(false);
    Object("Gameplay/Panels/Territory").SetShown(true);
    Frames(1);
  }
};

TEST(NameEntry, TheNameFieldTakesTypingAsSoonAsItsPanelOpens) {
  auto session = std::make_unique<GameSession>(std::make_unique<PreferenceStore>(), 1);
  Engine& engine = session->engine();
  // The null check comes first because the panel cannot be found until its scene is loaded; only
  // then may active() be called on it. The loop ends on the first frame that finds the panel
  // active, and the assertion inside bounds it to 10 seconds of game time.
  while (engine.FindObject("Gameplay/AskForName") == nullptr ||
         !engine.FindObject("Gameplay/AskForName")->active()) {
    engine.RunFrame(1.0 / 60.0);
    ASSERT_LT(engine.gameTime(), 10.0) << "the name panel never opened";
  }
  auto* field = engine.FindObject("Gameplay/AskForName/Dialog/nametxt")->Get<TextInput>();
  EXPECT_EQ(engine.focusedInput(), field) << "no tap on the field needed";
}

TEST_F(GuidanceTest, TheBriefingHoldsTheCountdownUntilStartAndThenItRunsByItsRules) {
  OpenPage();
  Press(std::string(kPage) + "/battleBtn");
  EXPECT_TRUE(Active(kBriefing));
  EXPECT_FALSE(Active(kPreparation));
  const float before = Prep().timeleft;
  Seconds(20);  // a slow reader
  // Exact float equality is meant: a held countdown must not change at all, not even by one
  // frame's step.
  EXPECT_EQ(Prep().timeleft, before);

  Press(kStart);
  EXPECT_FALSE(Active(kBriefing));
  EXPECT_TRUE(Active(kPreparation));
  Seconds(1);
  EXPECT_LT(Prep().timeleft, before);
}

TEST_F(GuidanceTest, ThePreparationShowsTheStrengthAgainstItsGoal) {
  OpenPage();
  Press(std::string(kPage) + "/battleBtn");
  Press(kStart);
  const std::string strength = std::string(kPreparation) + "/strength";
  EXPECT_EQ(Text(strength), "5 / 48");
  Press(std::string(kPreparation) + "/Env0/Gangsta/Buy");
  Press(std::string(kPreparation) + "/Env0/Gangsta/Buy");
  Press(std::string(kPreparation) + "/Env0/Arms/Buy");
  // The strength starts at 5, so the two Gangsta purchases and the one Arms purchase together add
  // 23; the goal stays at 48.
  EXPECT_EQ(Strength(), 28);
  EXPECT_EQ(Text(strength), "28 / 48");
}

}  // namespace
}  // namespace turf
