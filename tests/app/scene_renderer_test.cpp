/*
 * Draws a small scene of flat colours into an off-screen target and reads single pixels back to
 * see which element ended up on top there. The fixture gives each test a fresh game and target,
 * and a test changes the pointer or a label between draws to see what follows. The last test
 * counts text textures instead of looking at pixels, so its draws must stay in their order.
 */
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "platform/Button.h"
#include "platform/FillBar.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Panel.h"
#include "platform/PictureElement.h"

namespace turf::app::testing {
namespace {

// The target is 360 x 640: half the reference frame, so reference (x, y) is pixel (x/2, y/2).
constexpr Color kBack{10, 20, 30, 255};
constexpr Color kRed{200, 0, 0, 255};
constexpr Color kGreen{0, 200, 0, 255};
constexpr Color kBlue{0, 0, 220, 255};
constexpr Color kBarBack{1, 1, 1, 255};
constexpr Color kBarFront{250, 250, 0, 255};
constexpr Color kButton{60, 60, 70, 255};
constexpr Color kHover{80, 80, 95, 255};
constexpr Color kPressed{40, 40, 50, 255};
constexpr Color kNotPressable{45, 45, 50, 255};
constexpr Color kText{255, 255, 255, 255};

// Returns the new object so that the caller can hide it or switch off its panel in the same
// statement.
GameObject* Box(GameObject* parent, const char* name, Rect rect, Color color) {
  GameObject* o = parent->AddChild(name);
  o->rect = rect;
  o->Add<Panel>()->color = color;
  return o;
}

void BuildTestScene(int, Scene& scene) {
  GameObject* root = scene.AddRoot("Back");
  root->rect = Rect{0, 0, 720, 1280};
  root->Add<Panel>()->color = kBack;
  Box(root, "Box", Rect{100, 100, 200, 100}, kRed);
  // Covers the left half of "Box": pixel (75, 75) is reference (150, 150), inside both, while
  // (125, 75) is (250, 150), inside "Box" alone.
  Box(root, "Over", Rect{100, 100, 100, 100}, kBlue);  // a later sibling is drawn above
  Box(root, "Hidden", Rect{400, 100, 200, 100}, kGreen)->SetShown(false);
  GameObject* hiddenParent = root->AddChild("HiddenParent");
  hiddenParent->rect = Rect{400, 300, 200, 100};
  hiddenParent->SetShown(false);
  // Itself left shown, so that its absence from the picture can come only from its hidden parent.
  Box(hiddenParent, "Inner", Rect{0, 0, 200, 100}, kGreen);
  // Here the object stays shown and its panel alone is disabled, a different path from SetShown.
  Box(root, "Disabled", Rect{100, 300, 200, 100}, kGreen)->Get<Panel>()->SetEnabled(false);

  GameObject* across = root->AddChild("Across");
  across->rect = Rect{0, 500, 400, 100};
  auto* bar = across->Add<FillBar>();
  bar->back = kBarBack;
  bar->front = kBarFront;
  // Half of 400 is 200 reference units, so the fill ends at pixel x = 100; the test samples 50 and
  // 150, well to either side.
  bar->SetFill(0.5f);
  GameObject* up = root->AddChild("Up");
  up->rect = Rect{500, 500, 100, 400};
  auto* rising = up->Add<FillBar>();
  rising->back = kBarBack;
  rising->front = kBarFront;
  rising->direction = FillBar::Direction::BottomToTop;
  // A quarter of 400 is 100, measured up from the bottom edge at 900: the fill spans pixels y =
  // 400 to 450, with 440 inside it and 300 above.
  rising->SetFill(0.25f);

  GameObject* unknown = root->AddChild("Unknown");
  unknown->rect = Rect{0, 700, 200, 200};
  // A name with no picture behind it must still draw something visible, a grey box, rather than
  // leave a gap.
  unknown->Add<PictureElement>()->picture = Picture{"no_such_picture_yet"};

  GameObject* locked = root->AddChild("Locked");
  locked->rect = Rect{0, 1000, 200, 100};
  auto* lockedButton = locked->Add<Button>();
  lockedButton->pressable = false;
  lockedButton->disabledColor = kNotPressable;
  GameObject* open = root->AddChild("Open");
  open->rect = Rect{300, 1000, 200, 100};
  auto* openButton = open->Add<Button>();
  openButton->color = kButton;
  openButton->hoverColor = kHover;
  openButton->pressedColor = kPressed;

  GameObject* title = root->AddChild("Title");
  title->rect = Rect{0, 1150, 720, 100};
  auto* label = title->Add<Label>();
  label->SetText("Hello");
  label->size = 60;
  label->color = kText;
  label->align = Label::Align::Left;
}

class SceneRendererTest : public ::testing::Test {
 protected:
  TestGame game{BuildTestScene};
  OffscreenTarget target{360, 640};
};

TEST_F(SceneRendererTest, DrawsShownElementsInTreeOrderAndSkipsHiddenOnes) {
  target.Draw(game.engine());
  struct Case {
    const char* what;
    int x, y;
    Color expected;
  } cases[] = {
      {"panel", 125, 75, kRed},
      {"later sibling above an earlier one", 75, 75, kBlue},
      {"hidden object", 250, 75, kBack},
      {"child of a hidden object", 250, 175, kBack},
      {"disabled panel", 100, 175, kBack},
      {"filled half of a left-to-right bar", 50, 275, kBarFront},
      {"empty half of a left-to-right bar", 150, 275, kBarBack},
      {"filled quarter of a bottom-to-top bar", 275, 440, kBarFront},
      {"empty part of a bottom-to-top bar", 275, 300, kBarBack},
      {"unknown picture as a placeholder", 50, 360, Color{92, 92, 100, 255}},
      {"button that cannot be pressed", 50, 525, kNotPressable},
      {"button at rest", 200, 525, kButton},
  };
  for (const Case& c : cases) {
    // Compared with a tolerance rather than exactly, as blending and rounding may shift a channel
    // slightly.
    EXPECT_TRUE(Near(target.At(c.x, c.y), c.expected))
        << c.what << ": " << Show(target.At(c.x, c.y)) << " wanted " << Show(c.expected);
  }
}

TEST_F(SceneRendererTest, ButtonsShowHoverAndPressUnderThePointer) {
  struct Case {
    Pointer pointer;
    Color expected;
  } cases[] = {
      {Pointer{true, false, 400, 1050}, kHover},
      {Pointer{true, true, 400, 1050}, kPressed},
      {Pointer{true, true, 100, 1050}, kButton},   // pressing elsewhere
      {Pointer{false, true, 400, 1050}, kButton},  // pointer left the window
  };
  for (const Case& c : cases) {
    // The pointer is in reference units and the sample in pixels: (400, 1050) falls on "Open",
    // whose pixel is (200, 525), while (100, 1050) falls on "Locked".
    target.Draw(game.engine(), c.pointer);
    EXPECT_TRUE(Near(target.At(200, 525), c.expected)) << Show(target.At(200, 525));
  }
  // A button that cannot be pressed keeps its look under the pointer.
  target.Draw(game.engine(), Pointer{true, true, 100, 1050});
  EXPECT_TRUE(Near(target.At(50, 525), kNotPressable));
}

TEST_F(SceneRendererTest, LabelTextIsDrawnAlignedInItsBox) {
  ASSERT_TRUE(target.fontsLoaded());
  target.Draw(game.engine());
  int lit = 0, litRightHalf = 0;
  // These rows are the title's box, reference y 1150 to 1250, where nothing but the backdrop lies
  // beneath the text.
  for (int y = 575; y < 625; ++y) {
    for (int x = 0; x < 360; ++x) {
      // A wider tolerance also counts pixels that smoothing has left a little short of full white.
      if (Near(target.At(x, y), kText, 30)) {
        ++lit;
        if (x >= 180) ++litRightHalf;
      }
    }
  }
  EXPECT_GT(lit, 100);  // "Hello" at 30 pixels
  EXPECT_EQ(litRightHalf, 0) << "left-aligned text strays right";
}

TEST_F(SceneRendererTest, TextTexturesAreMadeOnlyWhenTextOrPixelSizeChanges) {
  ASSERT_TRUE(target.fontsLoaded());
  auto* label = game.engine().FindObject("Splash/Back/Title")->Get<Label>();
  // Reads the running total afresh at each call; the checks below compare it with the first count.
  auto made = [&] { return target.text().texturesCreated(); };

  target.Draw(game.engine());
  const auto first = made();
  EXPECT_EQ(first, 1u);
  target.Draw(game.engine());
  label->SetText("Hello");  // the same text: no new revision
  target.Draw(game.engine());
  EXPECT_EQ(made(), first) << "a still screen made new text textures";
  // Kept to show that the digest follows the words drawn: it must differ once the label says
  // "World".
  const auto digest = target.scene().textDigest();

  label->SetText("World");
  target.Draw(game.engine());
  EXPECT_EQ(made(), first + 1);
  EXPECT_NE(target.scene().textDigest(), digest);

  // A bigger window: the text is rasterised again at the new size, once.
  DrawnFrame frame;
  // Described after the text change and used before the scene load, because a label's look holds a
  // view of its text, not a copy.
  DescribeFrame(game.engine(), Pointer{}, frame);
  target.scene().Draw(frame, render::Viewport::Fit(720, 1280));
  target.scene().Draw(frame, render::Viewport::Fit(720, 1280));
  EXPECT_EQ(made(), first + 2);

  // A scene load destroys the labels: their textures are forgotten, none reused.
  game.engine().LoadScene(0);
  game.engine().RunFrame(1.0 / 60);
  target.Draw(game.engine());
  EXPECT_EQ(target.text().size(), 1u);
  // From a first count of 1, "World" makes 2, the larger size 3 and the reloaded scene 4, although
  // "Hello" had been drawn at this very size before.
  EXPECT_EQ(made(), first + 3);
}

}  // namespace
}  // namespace turf::app::testing
