/*
 * Builds the objects that scene descriptions are made of: a helper adds a child under the given
 * parent, sets its rectangle and attaches a platform element. The Make functions all reach Node,
 * directly or through MakePanel, so one place positions their objects and sets whether they start
 * shown. What they return lets the caller wire up or pin the result.
 */
#include "scenes/Layout.h"

#include "scenes/Palette.h"

namespace turf::layout {

namespace {

// Exact comparison: a rectangle that differs from a shared constant in any field is not treated as
// full-size.
bool Same(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

Picture PictureNamed(std::string_view name) {
  return Picture{std::string(name)};
}

void FillScreen(GameObject* root) {
  root->rect = kFullScreen;
  root->anchor = Anchor::Stretch;
}

GameObject* Node(GameObject* parent, Chars name, const Rect& rect, bool shown) {
  GameObject* o = parent->AddChild(std::string(name.view()));
  o->rect = rect;
  // A screen's background, a backdrop, a layer of the screen: it grows with the frame.
  if (Same(rect, kFullScreen) || Same(rect, kBelowTopBar)) o->anchor = Anchor::Stretch;
  o->SetShown(shown);
  return o;
}

GameObject* MakePanel(GameObject* parent, Chars name, const Rect& rect, const Color& color,
                      bool shown) {
  GameObject* o = Node(parent, name, rect, shown);
  o->Add<Panel>()->color = color;
  return o;
}

GameObject* MakeCard(GameObject* parent, Chars name, const Rect& rect) {
  constexpr float kCardCorner = 18;
  GameObject* card = MakePanel(parent, name, rect, palette::kCard);
  // MakePanel has already attached the Panel, so it is fetched here, not added again.
  card->Get<Panel>()->cornerRadius = kCardCorner;
  return card;
}

Label* MakeLabel(GameObject* parent, Chars name, const Rect& rect, Chars text, float size,
                 const Color& color, Label::Align align) {
  auto* label = Node(parent, name, rect)->Add<Label>();
  label->SetText(text.view());
  label->size = size;
  label->color = color;
  label->align = align;
  return label;
}

FillBar* MakeBar(GameObject* parent, Chars name, const Rect& rect, const Color& front, float fill) {
  auto* bar = Node(parent, name, rect)->Add<FillBar>();
  bar->back = palette::kBarBack;
  bar->front = front;
  bar->SetFill(fill);
  return bar;
}

PictureElement* MakePicture(GameObject* parent, Chars name, const Rect& rect, Chars picture) {
  auto* element = Node(parent, name, rect)->Add<PictureElement>();
  element->picture = PictureNamed(picture.view());
  return element;
}

Button* MakeButton(GameObject* parent, Chars name, const Rect& rect, Chars caption, float size,
                   bool shown) {
  GameObject* o = Node(parent, name, rect, shown);
  auto* button = o->Add<Button>();
  button->color = palette::kButton;
  button->hoverColor = palette::kButtonHover;
  button->pressedColor = palette::kButtonPressed;
  button->disabledColor = palette::kButtonDisabled;
  if (caption.size != 0) {
    // The label's rectangle is relative to the button, so it starts at 0,0: a button at 470,60
    // sized 170 by 100 gets a label at 0,0 of that size.
    MakeLabel(o, "Text", Rect{0, 0, rect.w, rect.h}, caption, size, palette::kText);
  }
  return button;
}

TapCue* Cue(Button* button) {
  auto* cue = button->gameObject().Add<TapCue>();
  // Relies on the child name MakeButton uses; a button built with an empty caption has no such
  // child, and the cue's caption is left untouched.
  if (GameObject* text = button->gameObject().Find("Text")) cue->caption = text->Get<Label>();
  return cue;
}

}  // namespace turf::layout
