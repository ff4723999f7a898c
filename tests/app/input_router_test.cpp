#include <gtest/gtest.h>

#include <cstdlib>

#include "AppTestSupport.h"
#include "app/Display.h"
#include "app/InputRouter.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/TextInput.h"

namespace turf::app::testing {
namespace {

GameObject* Root(Scene& scene, const char* name, Rect rect) {
  GameObject* o = scene.AddRoot(name);
  o->rect = rect;
  return o;
}

// Scene 1, named "Gameplay" as the game's is: a top bar with a button marked as the scene's
// back button that starts hidden, a text field with a confirm button, and a button in the
// middle. Each button hides a
// marker object, so a test sees what was pressed.
void BuildInputScene(int index, Scene& scene) {
  if (index == 0) return;
  GameObject* backPressed = Root(scene, "BackPressed", Rect{});
  GameObject* confirmed = Root(scene, "Confirmed", Rect{});
  GameObject* tapped = Root(scene, "Tapped", Rect{});

  GameObject* bar = Root(scene, "TopBar", Rect{0, 0, 720, 110});
  GameObject* back = bar->AddChild("backBtn");
  back->rect = Rect{16, 18, 120, 74};
  Button* backButton = back->Add<Button>();
  backButton->Hide(*backPressed);
  scene.AddBackButton(backButton);
  back->SetShown(false);

  GameObject* ok = Root(scene, "Ok", Rect{250, 520, 220, 80});
  auto* okButton = ok->Add<Button>();
  okButton->Hide(*confirmed);
  GameObject* field = Root(scene, "Field", Rect{50, 400, 620, 100});
  field->Add<TextInput>()->confirm = okButton;

  Root(scene, "Target", Rect{300, 800, 120, 120})->Add<Button>()->Hide(*tapped);
}

class InputRouterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string error;
    // 540 x 640: half scale, with 90-pixel bars left and right.
    ASSERT_TRUE(display.Open({540, 640, false, false}, error)) << error;
    engine().LoadScene(1);
    Frame();
  }
  Engine& engine() { return game.engine(); }
  void Frame() { engine().RunFrame(1.0 / 60); }
  bool Shown(const char* path) { return engine().FindObject(path)->shown(); }

  void Click(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    router.Handle(e);
    e.type = SDL_MOUSEBUTTONUP;
    router.Handle(e);
    Frame();
  }
  void Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    router.Handle(e);
    Frame();
  }

  Display display;
  TestGame game{BuildInputScene};
  InputRouter router{game.engine(), display};
};

TEST_F(InputRouterTest, AClickTapsTheReferencePointUnderIt) {
  Click(10, 430);  // in the side bar: outside the game
  EXPECT_TRUE(Shown("Gameplay/Tapped"));
  Click(90 + 180, 430);  // reference (360, 860): the target button
  EXPECT_FALSE(Shown("Gameplay/Tapped"));
}

TEST_F(InputRouterTest, AFingerLiftedTapsWhereItWas) {
  SDL_Event e{};
  e.type = SDL_FINGERUP;
  e.tfinger.x = 270.0f / 540.0f;
  e.tfinger.y = 430.0f / 640.0f;
  router.Handle(e);
  Frame();
  EXPECT_FALSE(Shown("Gameplay/Tapped"));
}

TEST_F(InputRouterTest, EscapeAndBackPressTheBackButtonOnlyWhenItIsShown) {
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    engine().FindObject("Gameplay/BackPressed")->SetShown(true);
    engine().FindObject("Gameplay/TopBar/backBtn")->SetShown(false);
    Key(key);
    EXPECT_TRUE(Shown("Gameplay/BackPressed")) << "pressed a hidden back button";
    engine().FindObject("Gameplay/TopBar/backBtn")->SetShown(true);
    Key(key);
    EXPECT_FALSE(Shown("Gameplay/BackPressed")) << "back was not pressed";
  }
}

TEST_F(InputRouterTest, TypingGoesToTheFocusedFieldAndEnterConfirms) {
  auto* field = engine().FindObject("Gameplay/Field")->Get<TextInput>();
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "Vi", sizeof text.text.text);
  router.Handle(text);  // nothing has the focus yet
  Frame();
  EXPECT_EQ(field->text(), "");
  Key(SDLK_RETURN);
  EXPECT_TRUE(Shown("Gameplay/Confirmed"));

  Click(90 + 180, 225);  // reference (360, 450): the field
  router.SyncTextInput();
  EXPECT_TRUE(SDL_IsTextInputActive());
  router.Handle(text);
  SDL_strlcpy(text.text.text, "nnié", sizeof text.text.text);
  router.Handle(text);
  Frame();
  EXPECT_EQ(field->text(), "Vinnié");
  Key(SDLK_BACKSPACE);
  EXPECT_EQ(field->text(), "Vinni");
  Key(SDLK_RETURN);
  EXPECT_FALSE(Shown("Gameplay/Confirmed"));

  engine().FindObject("Gameplay/Field")->SetShown(false);
  router.SyncTextInput();
  EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(InputRouterTest, TabChoosesAControlAndEnterOrSpacePressesItAsATap) {
  // Reading order: the field, Ok below it, the target at the bottom (the back button is hidden).
  Key(SDLK_TAB);
  EXPECT_EQ(router.focus().Current(engine()),
            engine().FindObject("Gameplay/Field")->Get<TextInput>());
  Key(SDLK_TAB);
  Key(SDLK_TAB);
  const Component* target = engine().FindObject("Gameplay/Target")->Get<Button>();
  EXPECT_EQ(router.focus().Current(engine()), target);
  Key(SDLK_SPACE);
  EXPECT_FALSE(Shown("Gameplay/Tapped"));

  SDL_Event shiftTab{};
  shiftTab.type = SDL_KEYDOWN;
  shiftTab.key.keysym.sym = SDLK_TAB;
  shiftTab.key.keysym.mod = KMOD_LSHIFT;
  router.Handle(shiftTab);
  EXPECT_EQ(router.focus().Current(engine()), engine().FindObject("Gameplay/Ok")->Get<Button>());
  Key(SDLK_RETURN);
  EXPECT_FALSE(Shown("Gameplay/Confirmed"));
}

TEST_F(InputRouterTest, EnterInTheFocusedFieldStillConfirmsIt) {
  Key(SDLK_TAB);     // on the field
  Key(SDLK_RETURN);  // a tap on it: the field takes the keys
  router.SyncTextInput();
  EXPECT_TRUE(SDL_IsTextInputActive());
  Key(SDLK_SPACE);  // a space for the field, not a press
  EXPECT_TRUE(Shown("Gameplay/Confirmed"));
  Key(SDLK_RETURN);
  EXPECT_FALSE(Shown("Gameplay/Confirmed"));
}

TEST_F(InputRouterTest, ASpaceThatPressesAControlTypesNothingInTheField) {
  Key(SDLK_TAB);
  Key(SDLK_RETURN);  // the field has the keys
  router.SyncTextInput();
  Key(SDLK_TAB);  // the ring on Ok; the field keeps the keys for typing
  SDL_Event space{};
  space.type = SDL_KEYDOWN;
  space.key.keysym.sym = SDLK_SPACE;
  router.Handle(space);
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  SDL_strlcpy(typed.text.text, " ", sizeof typed.text.text);
  router.Handle(typed);
  Frame();
  EXPECT_FALSE(Shown("Gameplay/Confirmed"));
  EXPECT_EQ(engine().FindObject("Gameplay/Field")->Get<TextInput>()->text(), "");
}

}  // namespace
}  // namespace turf::app::testing
