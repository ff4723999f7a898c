// In order: the busy scene and the RetainedFrameTest fixture; frames kept and drawn only where
// they change, each matched against a whole drawing (changes, items added and taken, motion, a
// new output size, text textures, labels redrawn as far as their text reaches, opaque cards);
// the frame signature over every drawn field; the changed areas asked for.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "AppTestSupport.h"
#include "platform/Button.h"
#include "platform/FillBar.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Panel.h"
#include "platform/PictureElement.h"
#include "platform/TextInput.h"
#include "render/ChangedAreas.h"
#include "render/FrameSignature.h"
#include "scenes/Art.h"

namespace turf::app::testing {
namespace {

// A screen with one of every element over a full-screen backdrop, some overlapping, one label
// too long for its box (drawn squeezed) and one object hidden to begin with.
void BuildBusyScene(int, Scene& scene) {
  GameObject* root = scene.AddRoot("Back");
  root->rect = Rect{0, 0, 720, 1280};
  root->Add<Panel>()->picture = Picture{std::string(art::kBackdrop[0])};

  GameObject* card = root->AddChild("Card");
  card->rect = Rect{40, 100, 640, 260};
  auto* cardPanel = card->Add<Panel>();
  cardPanel->color = Color{32, 28, 44, 232};
  cardPanel->cornerRadius = 18;

  GameObject* star = card->AddChild("Star");
  star->rect = Rect{20, 20, 100, 100};
  star->Add<PictureElement>()->picture = Picture{std::string(art::kStar)};

  GameObject* bar = card->AddChild("Bar");
  bar->rect = Rect{160, 50, 400, 40};
  bar->Add<FillBar>()->SetFill(0.3f);

  GameObject* button = root->AddChild("Button");
  button->rect = Rect{200, 420, 300, 100};
  button->Add<Button>();

  GameObject* input = root->AddChild("Input");
  input->rect = Rect{100, 600, 520, 90};
  input->Add<TextInput>()->placeholder = "Your name";

  GameObject* title = root->AddChild("Title");
  title->rect = Rect{0, 780, 720, 80};
  auto* label = title->Add<Label>();
  label->SetText("Ready");
  label->size = 48;

  GameObject* squeezed = root->AddChild("Squeezed");
  squeezed->rect = Rect{100, 900, 200, 60};
  auto* longLabel = squeezed->Add<Label>();
  longLabel->SetText("A line far too long for the little box it is given");
  longLabel->size = 30;

  GameObject* late = root->AddChild("Late");
  late->rect = Rect{400, 1000, 200, 100};
  late->Add<Panel>()->color = Color{0, 160, 0, 255};
  late->SetShown(false);
}

class RetainedFrameTest : public ::testing::Test {
 protected:
  GameObject* Find(const char* path) { return game.engine().FindObject(path); }

  // The retained frame, shown, against the same scene drawn whole from nothing.
  void ShowBoth() {
    retained.ShowFrame(game.engine(), pointer);
    whole.Draw(game.engine(), pointer);
  }

  TestGame game{BuildBusyScene};
  OffscreenTarget retained{360, 640};
  OffscreenTarget whole{360, 640};
  Pointer pointer;
};

TEST_F(RetainedFrameTest, EveryVisibleChangeIsDrawnAndTheFrameMatchesAWholeDrawing) {
  ASSERT_TRUE(retained.fontsLoaded());
  Engine& engine = game.engine();
  Panel* back = Find("Splash/Back")->Get<Panel>();
  GameObject* card = Find("Splash/Back/Card");
  Panel* cardPanel = card->Get<Panel>();
  PictureElement* star = Find("Splash/Back/Card/Star")->Get<PictureElement>();
  FillBar* bar = Find("Splash/Back/Card/Bar")->Get<FillBar>();
  Button* button = Find("Splash/Back/Button")->Get<Button>();
  TextInput* input = Find("Splash/Back/Input")->Get<TextInput>();
  Label* label = Find("Splash/Back/Title")->Get<Label>();
  Label* longLabel = Find("Splash/Back/Squeezed")->Get<Label>();

  auto caretLit = [&] { return std::fmod(engine.gameTime(), 1.0) < 0.6; };
  const struct Change {
    const char* what;
    std::function<void()> make;
  } changes[] = {
      {"panel colour",
       [&] {
         cardPanel->color = Color{120, 30, 40, 200};
       }},
      {"panel corner", [&] { cardPanel->cornerRadius = 40; }},
      {"panel picture", [&] { back->picture = Picture{std::string(art::kBackdrop[1])}; }},
      {"fill share", [&] { bar->SetFill(0.8f); }},
      {"fill colour",
       [&] {
         bar->front = Color{0, 200, 220, 255};
       }},
      {"fill back",
       [&] {
         bar->back = Color{90, 0, 0, 255};
       }},
      {"fill direction", [&] { bar->direction = FillBar::Direction::BottomToTop; }},
      {"picture", [&] { star->picture = Picture{std::string(art::kTick)}; }},
      {"label text", [&] { label->SetText("Go!"); }},
      {"label size", [&] { label->size = 70; }},
      {"label colour",
       [&] {
         label->color = Color{250, 200, 40, 255};
       }},
      {"label alignment", [&] { label->align = Label::Align::Left; }},
      {"squeezed label text", [&] { longLabel->SetText("Another line that will not fit at all"); }},
      {"button under the pointer",
       [&] {
         pointer = Pointer{true, false, 350, 470};
       }},
      {"button pressed", [&] { pointer.down = true; }},
      {"pointer gone", [&] { pointer = Pointer{}; }},
      {"button colour",
       [&] {
         button->color = Color{0, 90, 180, 255};
       }},
      {"button made unpressable", [&] { button->pressable = false; }},
      {"input placeholder", [&] { input->placeholder = "Who goes there"; }},
      {"input text size", [&] { input->size = 50; }},
      {"input text colour",
       [&] {
         input->textColor = Color{250, 120, 40, 255};
       }},
      {"input colour",
       [&] {
         input->color = Color{60, 20, 20, 255};
       }},
      {"text typed", [&] { input->Type("Vinnie"); }},
      {"input focused", [&] { engine.SetFocus(input); }},
      {"caret blinks",
       [&] {
         const bool lit = caretLit();
         for (int i = 0; i < 100 && caretLit() == lit; ++i) engine.RunFrame(0.05);
       }},
      {"text erased", [&] { input->Clear(); }},
      {"object moved", [&] { card->rect.x += 30; }},
      {"child moved with its parent", [&] { card->rect.y += 50; }},
      {"object shown", [&] { Find("Splash/Back/Late")->SetShown(true); }},
      {"object hidden", [&] { card->SetShown(false); }},
      {"element disabled", [&] { label->SetEnabled(false); }},
      {"object added",
       [&] {
         GameObject* added = Find("Splash/Back")->AddChild("Added");
         added->rect = Rect{500, 200, 150, 150};
         added->Add<Panel>()->color = Color{200, 200, 0, 255};
       }},
  };
  ShowBoth();
  for (const Change& change : changes) {
    change.make();
    ShowBoth();
    EXPECT_TRUE(retained.frame().redrewLast()) << change.what << " was not drawn";
    EXPECT_EQ(retained.PixelsDifferingFrom(whole), 0) << "after: " << change.what;
    // And a frame later, with nothing changed, the kept frame is shown as it was.
    ShowBoth();
    EXPECT_FALSE(retained.frame().redrewLast()) << "after: " << change.what;
    EXPECT_EQ(retained.PixelsDifferingFrom(whole), 0) << "kept after: " << change.what;
  }
}

TEST_F(RetainedFrameTest, AStillScreenIsKeptAndASmallChangeIsDrawnOnlyWhereItIs) {
  RetainedFrame& frame = retained.frame();
  retained.ShowFrame(game.engine());
  EXPECT_EQ(frame.wholeRedraws(), 1u);
  for (int i = 0; i < 5; ++i) retained.ShowFrame(game.engine());
  EXPECT_EQ(frame.reuses(), 5u);
  EXPECT_EQ(frame.wholeRedraws(), 1u);

  Find("Splash/Back/Title")->Get<Label>()->SetText("Steady");
  retained.ShowFrame(game.engine());
  EXPECT_EQ(frame.partRedraws(), 1u);
  Find("Splash/Back/Card/Bar")->Get<FillBar>()->SetFill(0.9f);
  retained.ShowFrame(game.engine());
  EXPECT_EQ(frame.partRedraws(), 2u);
  EXPECT_EQ(frame.wholeRedraws(), 1u);

  // Invalidated (a lost render target), it is drawn whole though nothing changed.
  frame.Invalidate();
  retained.ShowFrame(game.engine());
  EXPECT_EQ(frame.wholeRedraws(), 2u);
}

// The feedback's items come and go at the end of a frame's description: drawn in part where
// they are and where they were, and the frame then matches a whole drawing.
TEST_F(RetainedFrameTest, ItemsAddedAndTakenAtTheEndAreDrawnInPartAndMatchAWholeDrawing) {
  ASSERT_TRUE(retained.fontsLoaded());
  RetainedFrame& frame = retained.frame();
  retained.ShowFrame(game.engine());
  const std::vector<DrawnItem> bubble{
      DrawnItem{Rect{180, 380, 300, 48}, nullptr, 0, PanelLook{Color{150, 28, 40, 200}, 12, {}}},
      DrawnItem{Rect{180, 380, 300, 48}, nullptr, 1,
                LabelLook{"Not enough money", 30, Color{255, 246, 236, 255}, Label::Align::Center,
                          true}}};
  for (const auto& items : {bubble, std::vector<DrawnItem>{}}) {
    retained.ShowFrame(game.engine(), pointer, std::nullopt, items);
    whole.Draw(game.engine(), pointer, items);
    EXPECT_EQ(retained.PixelsDifferingFrom(whole), 0) << items.size() << " items over";
  }
  EXPECT_EQ(frame.wholeRedraws(), 1u);
  EXPECT_EQ(frame.partRedraws(), 2u);
}

// A refused Buy's wash shakes sideways and a bar's fill eases: only the bands along the wash's
// moving edges and the strip about the fill's edge are drawn again, and every frame still
// matches a whole drawing.
TEST_F(RetainedFrameTest, AShakingWashAndAnEasingFillMatchAWholeDrawing) {
  ASSERT_TRUE(retained.fontsLoaded());
  RetainedFrame& frame = retained.frame();
  FillBar* bar = Find("Splash/Back/Card/Bar")->Get<FillBar>();
  retained.ShowFrame(game.engine());
  const float shifts[] = {0, 7.5f, -12.25f, 3, 3, 21, -0.5f};
  for (std::size_t i = 0; i < std::size(shifts); ++i) {
    const std::vector<DrawnItem> wash{DrawnItem{Rect{190 + shifts[i], 400, 320, 120}, nullptr, 0,
                                                PanelLook{Color{220, 40, 56, 110}, 14, {}}}};
    bar->SetFill(0.3f + 0.09f * static_cast<float>(i));
    retained.ShowFrame(game.engine(), pointer, std::nullopt, wash);
    whole.Draw(game.engine(), pointer, wash);
    EXPECT_EQ(retained.PixelsDifferingFrom(whole), 0) << "shifted by " << shifts[i];
  }
  EXPECT_EQ(frame.wholeRedraws(), 1u);
  EXPECT_EQ(frame.partRedraws(), std::size(shifts));
}

TEST_F(RetainedFrameTest, ANewOutputSizeDrawsTheFrameWholeAgain) {
  RetainedFrame& frame = retained.frame();
  retained.ShowFrame(game.engine(), {}, render::Viewport::Fit(360, 640));
  retained.ShowFrame(game.engine(), {}, render::Viewport::Fit(180, 320));
  EXPECT_TRUE(frame.redrewLast());
  retained.ShowFrame(game.engine(), {}, render::Viewport::Fit(180, 320));
  EXPECT_FALSE(frame.redrewLast());
  // A wider window: same height, bars at the sides.
  retained.ShowFrame(game.engine(), {}, render::Viewport::Fit(400, 320));
  EXPECT_TRUE(frame.redrewLast());
  EXPECT_EQ(frame.wholeRedraws(), 3u);
  EXPECT_EQ(frame.partRedraws(), 0u);
}

TEST_F(RetainedFrameTest, AFrameOfUnchangedTextMakesNoTexture) {
  ASSERT_TRUE(retained.fontsLoaded());
  retained.ShowFrame(game.engine());
  const auto text = retained.text().texturesCreated();
  const auto pictures = retained.art().texturesCreated();
  const auto corners = retained.scene().roundedRects().texturesCreated();
  // Moving the pointer over the button and pressing it redraws without new text or shapes.
  retained.ShowFrame(game.engine(), Pointer{true, false, 350, 470});
  retained.ShowFrame(game.engine(), Pointer{true, true, 350, 470});
  Find("Splash/Back/Card")->Get<Panel>()->color = Color{10, 200, 10, 180};
  retained.ShowFrame(game.engine());
  EXPECT_EQ(retained.text().texturesCreated(), text);
  EXPECT_EQ(retained.art().texturesCreated(), pictures);
  EXPECT_EQ(retained.scene().roundedRects().texturesCreated(), corners);
}

TEST_F(RetainedFrameTest, ALabelsMeasuredHeightIsTheHeightOfItsText) {
  ASSERT_TRUE(retained.fontsLoaded());
  auto* label = Find("Splash/Back/Title")->Get<Label>();
  label->SetText("Gjq|%");
  // Measured before any texture exists, then read from the texture once made.
  const int measured = retained.text().LabelHeight(*label, 24);
  const TextTexture& made = retained.text().ForLabel(*label, 24);
  EXPECT_GT(made.height, 0);
  EXPECT_EQ(measured, made.height);
  EXPECT_EQ(retained.text().LabelHeight(*label, 24), made.height);
  label->SetText("");
  EXPECT_EQ(retained.text().LabelHeight(*label, 24), 0);
}

TEST_F(RetainedFrameTest, AChangedLabelIsRedrawnOnlyAsFarAsItsTextReaches) {
  ASSERT_TRUE(retained.fontsLoaded());
  const render::Viewport view = render::Viewport::Fit(360, 640);
  // The title's box is 40 pixels tall there and its text 24 pixels.
  const Rect box = view.ToPixels(Rect{0, 780, 720, 80});
  auto titleBounds = [&](TextCache* text) {
    DrawnFrame frame;
    DescribeFrame(game.engine(), Pointer{}, frame);
    render::FrameSignature signature;
    signature.Take(frame, view, text);
    for (const auto& e : signature.elements()) {
      if (e.bounds.y < box.y && e.bounds.y + e.bounds.h > box.y + box.h - 1 &&
          e.bounds.y > box.y - box.h) {
        return e.bounds;
      }
    }
    return Rect{};
  };
  const Rect tight = titleBounds(&retained.text());
  const Rect loose = titleBounds(nullptr);
  const int textHeight =
      retained.text().ForLabel(*Find("Splash/Back/Title")->Get<Label>(), 24).height;
  ASSERT_GT(textHeight, 0);
  // Still all the text, wherever its row is rounded to, but not the font size again above and
  // below.
  EXPECT_GE(tight.h, std::max<float>(box.h, static_cast<float>(textHeight)) + 2);
  EXPECT_LE(tight.h, box.h + 8);
  EXPECT_GT(loose.h, tight.h + 30);
  EXPECT_EQ(tight.x, loose.x);
  EXPECT_EQ(tight.w, loose.w);
  // And a change of its text still shows as a whole drawing does.
  ShowBoth();
  Find("Splash/Back/Title")->Get<Label>()->SetText("Fight on!");
  ShowBoth();
  EXPECT_EQ(retained.frame().partRedraws(), 1u);
  EXPECT_EQ(retained.PixelsDifferingFrom(whole), 0);
}

// A label across the screen whose short text changes asks to be drawn again only about its old
// and new texts, not across its whole box, and still matches a whole drawing.
TEST_F(RetainedFrameTest, AChangedLabelIsRedrawnOnlyAsFarSidewaysAsItsTextsReach) {
  ASSERT_TRUE(retained.fontsLoaded());
  const render::Viewport view = render::Viewport::Fit(360, 640);
  auto signature = [&] {
    DrawnFrame frame;
    DescribeFrame(game.engine(), Pointer{}, frame);
    render::FrameSignature s;
    s.Take(frame, view, &retained.text());
    return s;
  };
  Label* title = Find("Splash/Back/Title")->Get<Label>();
  ShowBoth();
  const render::FrameSignature before = signature();
  title->SetText("Go!");
  const render::ChangedAreas changes = render::FindChanges(before, signature(), 360, 640);
  ASSERT_FALSE(changes.whole);
  ASSERT_EQ(changes.areas.size(), 1u);
  // "Ready" at 24 pixels is far narrower than the 360-pixel box.
  EXPECT_LT(changes.areas[0].w, 120);
  ShowBoth();
  EXPECT_EQ(retained.PixelsDifferingFrom(whole), 0);
  // Aligned left, then emptied: each text where it stood.
  title->align = Label::Align::Left;
  ShowBoth();
  EXPECT_EQ(retained.PixelsDifferingFrom(whole), 0);
  title->SetText("");
  ShowBoth();
  EXPECT_EQ(retained.PixelsDifferingFrom(whole), 0);
  EXPECT_EQ(retained.frame().partRedraws(), 3u);
}

TEST_F(RetainedFrameTest, AChangeOnAnOpaqueCardMatchesAWholeDrawing) {
  ASSERT_TRUE(retained.fontsLoaded());
  // The bar's area lies within the card, so the backdrop beneath is not drawn there at all.
  Find("Splash/Back/Card")->Get<Panel>()->color = Color{32, 28, 44, 255};
  ShowBoth();
  EXPECT_EQ(retained.PixelsDifferingFrom(whole), 0);
  for (float share : {0.55f, 0.1f, 1.0f}) {
    Find("Splash/Back/Card/Bar")->Get<FillBar>()->SetFill(share);
    ShowBoth();
    EXPECT_EQ(retained.PixelsDifferingFrom(whole), 0) << "at " << share;
  }
  EXPECT_EQ(retained.frame().partRedraws(), 3u);
}

// Something else of the same type, for every type a look's field has.
void ChangeField(Color& c) {
  c.r = static_cast<std::uint8_t>(c.r ^ 0x55);
}
void ChangeField(float& f) {
  f += 1.5f;
}
void ChangeField(std::string_view& text) {
  text = text == "other" ? "another" : "other";
}
void ChangeField(bool& b) {
  b = !b;
}
void ChangeField(int& i) {
  ++i;
}
template <class Enum>
requires std::is_enum_v<Enum>
void ChangeField(Enum& e) {
  e = static_cast<Enum>(static_cast<std::underlying_type_t<Enum>>(e) + 1);
}

// Every field of every drawn look is in the kept frame's signature: changed alone, each gives
// another signature, so the frame is drawn again. The fields come from the looks' own lists
// (ForEachField), and every drawn kind must be here, so neither a new field nor a new kind can
// be left out.
TEST(FrameSignatureTest, EveryDrawnFieldOfEveryKindChangesTheSignature) {
  const render::Viewport view = render::Viewport::Fit(360, 640);
  DrawnFrame base;
  auto add = [&](ElementLook look) {
    DrawnItem& item = base.items.emplace_back();
    item.rect = Rect{10.0f * static_cast<float>(base.items.size()), 20, 100, 40};
    item.look = look;
  };
  add(PanelLook{Color{1, 2, 3, 255}, 4, "backdrop"});
  add(FillLook{0.5f, Color{4, 5, 6, 255}, Color{7, 8, 9, 255}, FillBar::Direction::LeftToRight});
  add(PictureLook{"star"});
  add(ButtonLook{Color{10, 11, 12, 255}, ButtonState::Normal});
  add(InputLook{Color{13, 14, 15, 255}, Color{16, 17, 18, 255}, 36, "Vinnie", "Your name", false,
                false});
  add(LabelLook{"Ready", 32, Color{19, 20, 21, 255}, Label::Align::Center, false});
  for (int k = 0; k < kElementKindCount; ++k) {
    const auto kind = static_cast<ElementKind>(k);
    const bool present = std::any_of(base.items.begin(), base.items.end(),
                                     [&](const DrawnItem& item) { return item.kind() == kind; });
    EXPECT_EQ(present, render::IsDrawn(kind)) << ElementKindName(kind);
  }
  render::FrameSignature before;
  before.Take(base, view);

  int fieldsChanged = 0;
  for (std::size_t i = 0; i < base.items.size(); ++i) {
    const std::string kind(ElementKindName(base.items[i].kind()));
    for (int field = 0;; ++field) {
      DrawnFrame changed = base;
      bool found = false;
      std::visit(
          [&](auto& look) {
            int at = 0;
            ForEachField(look, [&](auto& f) {
              if (at++ == field) {
                ChangeField(f);
                found = true;
              }
            });
          },
          changed.items[i].look);
      if (!found) break;
      render::FrameSignature after;
      after.Take(changed, view);
      EXPECT_FALSE(after == before) << kind << " field " << field << " is not in the signature";
      ++fieldsChanged;
    }
    DrawnFrame moved = base;
    moved.items[i].rect.x += 1;
    render::FrameSignature after;
    after.Take(moved, view);
    EXPECT_FALSE(after == before) << kind << " moved";
  }
  EXPECT_GT(fieldsChanged, 0);
}

// What a change of one element asks to be drawn again, against what it covered before and
// after: a plain panel that only moved, a bar whose share alone changed, and either of them
// changed in another way too.
TEST(ChangedAreasTest, AMovedPlainPanelAndARefilledBarAskOnlyForWhatCanDiffer) {
  const render::Viewport view = render::Viewport::Fit(720, 1280);
  const PanelLook wash{Color{220, 40, 56, 110}, 14, {}};
  const FillLook bar{0.4f, Color{10, 10, 10, 255}, Color{240, 60, 90, 255},
                     FillBar::Direction::LeftToRight};
  FillLook refilled = bar;
  refilled.fill = 0.42f;
  FillLook recoloured = refilled;
  recoloured.front = Color{0, 200, 0, 255};
  PanelLook reddened = wash;
  reddened.color.a = 160;
  const Rect at{200, 400, 300, 80};
  const Rect shifted{206, 400, 300, 80};
  const struct Case {
    const char* what;
    DrawnItem before, after;
    float mostShare;  // of the union of both rectangles; 1: all of it
  } cases[] = {
      {"panel moved sideways", {at, nullptr, 0, wash}, {shifted, nullptr, 0, wash}, 0.35f},
      {"panel moved down",
       {at, nullptr, 0, wash},
       {Rect{200, 405, 300, 80}, nullptr, 0, wash},
       0.9f},
      {"bar refilled", {at, nullptr, 0, bar}, {at, nullptr, 0, refilled}, 0.1f},
      {"panel moved and recoloured", {at, nullptr, 0, wash}, {shifted, nullptr, 0, reddened}, 1},
      {"bar refilled and recoloured", {at, nullptr, 0, bar}, {at, nullptr, 0, recoloured}, 1},
  };
  for (const Case& c : cases) {
    DrawnFrame before, after;
    before.items = {c.before};
    after.items = {c.after};
    render::FrameSignature a, b;
    a.Take(before, view);
    b.Take(after, view);
    const render::ChangedAreas changes = render::FindChanges(a, b, 720, 1280);
    ASSERT_FALSE(changes.whole) << c.what;
    float drawn = 0;
    for (const Rect& area : changes.areas) drawn += area.w * area.h;
    const float x0 = std::min(c.before.rect.x, c.after.rect.x);
    const float x1 = std::max(c.before.rect.x + c.before.rect.w, c.after.rect.x + c.after.rect.w);
    const float y0 = std::min(c.before.rect.y, c.after.rect.y);
    const float y1 = std::max(c.before.rect.y + c.before.rect.h, c.after.rect.y + c.after.rect.h);
    const float both = (x1 - x0) * (y1 - y0);
    if (c.mostShare < 1) {
      EXPECT_LE(drawn, c.mostShare * both) << c.what;
    } else {
      EXPECT_GE(drawn, both) << c.what;  // all of both places
    }
  }
}

}  // namespace
}  // namespace turf::app::testing
