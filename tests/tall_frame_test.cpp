// On a tall phone's frame the screens fill it: what stretches (backgrounds, backdrops) takes
// the extra height, the top bar stays at the top, the hints at the foot and the cards in the
// middle; drawing, hit testing and the runner's rectangles agree on where everything is.
#include <gtest/gtest.h>

#include "platform/Anchor.h"
#include "platform/Button.h"
#include "platform/DrawnFrame.h"
#include "platform/Engine.h"
#include "support/GameFixture.h"
#include "tools/script/ScriptRunner.h"

namespace turf {
namespace {

TEST(AnchorTest, EachAnchorPlacesARectangleInAParentThatGrew) {
  const Rect laid{10, 100, 50, 40};
  struct Case {
    Anchor anchor;
    Rect placed;
    float growth;
  } cases[] = {
      {Anchor::Top, {10, 100, 50, 40}, 0},
      {Anchor::Centre, {10, 240, 50, 40}, 0},
      {Anchor::Bottom, {10, 380, 50, 40}, 0},
      {Anchor::Stretch, {10, 100, 50, 320}, 280},
  };
  for (const Case& c : cases) {
    const Rect r = Anchored(laid, c.anchor, 280);
    EXPECT_EQ(r.y, c.placed.y) << static_cast<int>(c.anchor);
    EXPECT_EQ(r.h, c.placed.h) << static_cast<int>(c.anchor);
    EXPECT_EQ(r.x, laid.x);
    EXPECT_EQ(r.w, laid.w);
    EXPECT_EQ(GrowthOf(c.anchor, 280), c.growth);
  }
}

class TallFrame : public testing::GameFixture {
 protected:
  Rect Drawn(std::string_view path) { return ScriptRunner::DrawnRect(Object(path)); }
  // Where the frame's walk (drawing, hit tests) puts `path`'s element.
  Rect Walked(std::string_view path) {
    DrawnFrame frame;
    DescribeFrame(engine(), Pointer{}, frame);
    const GameObject& object = Object(path);
    for (const DrawnItem& item : frame.items) {
      if (&item.element->gameObject() == &object) return item.rect;
    }
    ADD_FAILURE() << path << " is not drawn";
    return {};
  }
};

TEST_F(TallFrame, TheHomeScreenFillsA19point5To9PhonesFrame) {
  engine().SetFrameHeight(1560);  // 390 x 844
  PlayFirstRun();
  const float extra = 1560 - kReferenceHeight;
  // The top bar and its controls at the top, as laid out.
  EXPECT_EQ(Drawn("Gameplay/TopBar").y, 0);
  EXPECT_EQ(Drawn("Gameplay/TopBar").h, 136);
  EXPECT_EQ(Drawn("Gameplay/TopBar/earnBtn").y, 6);
  // The home screen's background fills the frame.
  const Rect home = Walked("Gameplay/Panels/World");
  EXPECT_EQ(home.y, 0);
  EXPECT_EQ(home.h, 1560);
  // The hint at the foot: as far from the bottom as on the reference frame.
  const Rect hint = Drawn("Gameplay/Panels/World/Hint");
  EXPECT_EQ(hint.y + hint.h, 1560 - (kReferenceHeight - (1242 + 34)));
  // A card in the middle of the extra height, its controls with it, at their size.
  EXPECT_EQ(Drawn("Gameplay/Panels/World/NorthAmerica").y, 530 + extra / 2);
  const Rect open = Drawn("Gameplay/Panels/World/NorthAmerica/openBtn");
  EXPECT_EQ(open.y, 530 + extra / 2 + 60);
  EXPECT_EQ(open.h, 100);
  // The walk agrees with the runner, and a touch where the control is drawn reaches it.
  const Rect walked = Walked("Gameplay/Panels/World/NorthAmerica/openBtn");
  EXPECT_EQ(walked.y, open.y);
  EXPECT_EQ(engine().TapTarget(open.x + open.w / 2, open.y + open.h / 2),
            Object("Gameplay/Panels/World/NorthAmerica/openBtn").Get<Button>());
}

TEST_F(TallFrame, TheLoadingScreenStretchesAndKeepsItsBarAtTheFoot) {
  engine().SetFrameHeight(1680);
  ToGameplay();
  EXPECT_EQ(Walked("Gameplay/Loading").h, 1680);
  EXPECT_EQ(Drawn("Gameplay/Loading/loadingbar").y, 1102 + 400);
}

TEST_F(TallFrame, OnTheReferenceFrameEverythingIsWhereItIsLaidOut) {
  PlayFirstRun();
  EXPECT_EQ(Drawn("Gameplay/Panels/World").h, kReferenceHeight);
  EXPECT_EQ(Drawn("Gameplay/Panels/World/NorthAmerica").y, 530);
  EXPECT_EQ(Drawn("Gameplay/Panels/World/Hint").y, 1242);
}

TEST_F(TallFrame, TheFramesHeightKeepsTo16To9And21To9) {
  engine().SetFrameHeight(2400);
  EXPECT_EQ(engine().frameHeight(), kTallestFrameHeight);
  engine().SetFrameHeight(900);
  EXPECT_EQ(engine().frameHeight(), kReferenceHeight);
}

// The runner's --frame takes a screen's shape and gives the frame that screen would get.
TEST(RunnerFrameTest, AScreensShapeGivesTheFrameItsViewportWould) {
  EXPECT_EQ(ScriptRunner::FrameHeightFor("720x1560"), 1560);
  EXPECT_EQ(ScriptRunner::FrameHeightFor("390x844"), 1558);
  EXPECT_EQ(ScriptRunner::FrameHeightFor("720x1280"), 1280);
  EXPECT_EQ(ScriptRunner::FrameHeightFor("768x1024"), 1280);  // wider: the column
  EXPECT_EQ(ScriptRunner::FrameHeightFor("720x3000"), kTallestFrameHeight);
  for (const char* wrong : {"", "720", "x1560", "720x", "0x100", "720x-5", "720 by 1560"}) {
    EXPECT_FALSE(ScriptRunner::FrameHeightFor(wrong).has_value()) << wrong;
  }
}

}  // namespace
}  // namespace turf
