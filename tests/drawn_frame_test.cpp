// The description of a frame that every painter draws from.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/AudioPlayer.h"
#include "platform/Button.h"
#include "platform/DrawnFrame.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Panel.h"
#include "platform/PictureElement.h"
#include "platform/PreferenceStore.h"
#include "platform/TextInput.h"

namespace turf {
namespace {

// The scene holds one drawable element of each kind, so a test can pick an element by its kind
// alone. Two more labels, one on a hidden object and one disabled, must stay out of the
// description; if either got in, Only would report a second label.
class DrawnFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>(Services{&store, &random, &log, &ads}, [this](int, Scene& s) {
      GameObject* screen = s.AddRoot("Screen");
      screen->rect = Rect{0, 0, 720, 1280};
      screen->Add<Panel>()->color = Color{1, 2, 3, 255};
      GameObject* card = screen->AddChild("Card");
      card->rect = Rect{100, 200, 300, 400};
      card->Add<PictureElement>()->picture.name = "star";
      // The caption sits inside the card to show that offsets add up: the card at (100, 200) plus
      // the caption at (10, 20) must be drawn at (110, 220).
      GameObject* caption = card->AddChild("Caption");
      caption->rect = Rect{10, 20, 200, 50};
      label = caption->Add<Label>();
      label->SetText("Hello");
      label->align = Label::Align::Left;
      GameObject* hidden = screen->AddChild("Hidden");
      hidden->Add<Label>()->SetText("not shown");
      hidden->SetShown(false);
      GameObject* go = screen->AddChild("Go");
      go->rect = Rect{300, 1000, 200, 100};
      button = go->Add<Button>();
      go->Add<Label>()->SetEnabled(false);  // a disabled component is not drawn
      GameObject* name = screen->AddChild("Name");
      name->rect = Rect{100, 600, 500, 90};
      input = name->Add<TextInput>();
      input->placeholder = "Your name";
      GameObject* meter = screen->AddChild("Meter");
      meter->rect = Rect{0, 1200, 720, 20};
      bar = meter->Add<FillBar>();
      bar->SetFill(0.25f);
      screen->AddChild("Music")->Add<AudioPlayer>()->clip = "theme";
    });
    // The builder above has run by the time this returns, so the element pointers it fills in are
    // ready for the test body.
    engine->StartRun();
  }

  // Runs no frame, so the description shows the game as it stands at the call. The default pointer
  // is over nothing.
  DrawnFrame Describe(const Pointer& pointer = {}) {
    DrawnFrame frame;
    DescribeFrame(*engine, pointer, frame);
    return frame;
  }

  // Goes through the whole list instead of stopping at the first match, so that a duplicate is
  // reported too. The result refers into the frame, so the frame must outlive it.
  const DrawnItem& Only(const DrawnFrame& frame, ElementKind kind) {
    const DrawnItem* found = nullptr;
    for (const DrawnItem& item : frame.items) {
      if (item.kind() == kind) {
        EXPECT_EQ(found, nullptr) << "more than one " << ElementKindName(kind);
        found = &item;
      }
    }
    EXPECT_NE(found, nullptr) << "no " << ElementKindName(kind);
    return *found;
  }

  PreferenceStore store;
  Random random{1};
  DebugLog log;
  Advertising ads;
  // The engine is given the addresses of the services above. Declared after them, it is destroyed
  // before them.
  std::unique_ptr<Engine> engine;
  Label* label = nullptr;
  Button* button = nullptr;
  TextInput* input = nullptr;
  FillBar* bar = nullptr;
};

TEST_F(DrawnFrameTest, ListsShownEnabledElementsInDrawingOrderWithAbsoluteRects) {
  const DrawnFrame frame = Describe();
  std::vector<ElementKind> kinds;
  for (const DrawnItem& item : frame.items) kinds.push_back(item.kind());
  // A parent's own elements come before its children's, and children follow in the order they were
  // added: the card's picture, then its caption, then the button. Audio is listed as well, though
  // it has nothing to paint.
  EXPECT_EQ(kinds,
            (std::vector<ElementKind>{ElementKind::Panel, ElementKind::Picture, ElementKind::Label,
                                      ElementKind::Button, ElementKind::Input, ElementKind::Fill,
                                      ElementKind::Audio}));
  const DrawnItem& caption = Only(frame, ElementKind::Label);
  EXPECT_EQ(caption.element, label);
  EXPECT_EQ(caption.rect.x, 110);
  EXPECT_EQ(caption.rect.y, 220);
  EXPECT_EQ(caption.rect.w, 200);
  EXPECT_EQ(caption.revision, label->revision());
  const LabelLook& look = caption.as<ElementKind::Label>();
  EXPECT_EQ(look.text, "Hello");
  EXPECT_EQ(look.align, Label::Align::Left);
  EXPECT_EQ(Only(frame, ElementKind::Picture).as<ElementKind::Picture>().picture, "star");
  EXPECT_FLOAT_EQ(Only(frame, ElementKind::Fill).as<ElementKind::Fill>().fill, 0.25f);
  EXPECT_EQ(frame.generation, engine->generation());
}

TEST_F(DrawnFrameTest, ButtonLookFollowsThePointerAndPressability) {
  struct Case {
    const char* what;
    Pointer pointer;
    bool pressable;
    ButtonState state;
    Color color;
  };
  // The button covers x 300 to 500 and y 1000 to 1100, so (400, 1050) is on it and (100, 1050) is
  // to its left. With the first flag off, neither the position nor the second flag counts. A
  // button that is not pressable ignores the pointer altogether.
  const Case cases[] = {
      {"nowhere", Pointer{}, true, ButtonState::Normal, button->color},
      {"over it", Pointer{true, false, 400, 1050}, true, ButtonState::Hovered, button->hoverColor},
      {"pressing it", Pointer{true, true, 400, 1050}, true, ButtonState::Pressed,
       button->pressedColor},
      {"pressing elsewhere", Pointer{true, true, 100, 1050}, true, ButtonState::Normal,
       button->color},
      {"pointer left", Pointer{false, true, 400, 1050}, true, ButtonState::Normal, button->color},
      {"not pressable", Pointer{true, true, 400, 1050}, false, ButtonState::Disabled,
       button->disabledColor},
  };
  for (const Case& c : cases) {
    // Set for every case because all of them share one button. The next description sees the
    // change without a frame in between.
    button->pressable = c.pressable;
    // The frame is a temporary that lasts until the end of this statement, so the look is copied
    // out and not held by reference.
    const ButtonLook look =
        Only(Describe(c.pointer), ElementKind::Button).as<ElementKind::Button>();
    EXPECT_EQ(look.state, c.state) << c.what;
    EXPECT_EQ(look.color.r, c.color.r) << c.what;
    EXPECT_EQ(look.color.a, c.color.a) << c.what;
  }
}

TEST_F(DrawnFrameTest, InputShowsFocusAndACaretThatBlinksOnGameTime) {
  InputLook look = Only(Describe(), ElementKind::Input).as<ElementKind::Input>();
  EXPECT_FALSE(look.focused);
  EXPECT_FALSE(look.caretShown);
  EXPECT_EQ(look.placeholder, "Your name");
  engine->SetFocus(input);
  input->Type("Al");
  look = Only(Describe(), ElementKind::Input).as<ElementKind::Input>();
  EXPECT_TRUE(look.focused);
  EXPECT_TRUE(look.caretShown);  // game time 0: lit
  EXPECT_EQ(look.text, "Al");
  // One long frame moves game time from 0 to 0.7 s, into the dark part of the blink. Focus must
  // outlast it, which shows that only the caret went out.
  engine->RunFrame(0.7);
  look = Only(Describe(), ElementKind::Input).as<ElementKind::Input>();
  EXPECT_TRUE(look.focused);
  EXPECT_FALSE(look.caretShown);
}

TEST_F(DrawnFrameTest, AudioCarriesWhatAFrontEndNeedsToPlayIt) {
  const AudioLook look = Only(Describe(), ElementKind::Audio).as<ElementKind::Audio>();
  EXPECT_EQ(look.clip, "theme");
  EXPECT_TRUE(look.playing);
  // The builder only names the clip. Loading the scene with the object shown is what started it,
  // and just once.
  EXPECT_EQ(look.timesStarted, 1);
}

TEST(ElementKindTest, EveryKindHasItsDumpName) {
  const std::pair<ElementKind, std::string_view> names[] = {
      {ElementKind::Panel, "panel"},     {ElementKind::Fill, "fill"},
      {ElementKind::Picture, "picture"}, {ElementKind::Button, "button"},
      {ElementKind::Input, "input"},     {ElementKind::Label, "label"},
      {ElementKind::Audio, "audio"}};
  // Stops the build when a kind is added without a row here, so a new kind cannot go without a
  // check of its name.
  static_assert(std::size(names) == kElementKindCount);
  for (const auto& [kind, name] : names) EXPECT_EQ(ElementKindName(kind), name);
}

}  // namespace
}  // namespace turf
