#include "scenes/Layout.h"

#include "scenes/Palette.h"

namespace turf::layout {

namespace {

bool Same(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

void FillScreen(GameObject* root) {
  root->rect = kFullScreen;
  root->anchor = Anchor::Stretch;
}

GameObject* Node(GameObject* parent, std::string name, Rect rect, bool shown) {
  GameObject* o = parent->AddChild(std::move(name));
  o->rect = rect;
  // A screen's background, a backdrop, a layer of the screen: it grows with the frame.
  if (Same(rect, kFullScreen) || Same(rect, kBelowTopBar)) o->anchor = Anchor::Stretch;
  o->SetShown(shown);
  return o;
}

GameObject* MakePanel(GameObject* parent, std::string name, Rect rect, Color color, bool shown) {
  GameObject* o = Node(parent, std::move(name), rect, shown);
  o->Add<Panel>()->color = color;
  return o;
}

GameObject* MakeCard(GameObject* parent, std::string_view name, Rect rect) {
  constexpr float kCardCorner = 18;
  GameObject* card = MakePanel(parent, std::string(name), rect, palette::kCard);
  card->Get<Panel>()->cornerRadius = kCardCorner;
  return card;
}

Label* MakeLabel(GameObject* parent, std::string name, Rect rect, std::string_view text, float size,
                 Color color, Label::Align align) {
  auto* label = Node(parent, std::move(name), rect)->Add<Label>();
  label->SetText(text);
  label->size = size;
  label->color = color;
  label->align = align;
  return label;
}

FillBar* MakeBar(GameObject* parent, std::string name, Rect rect, Color front, float fill) {
  auto* bar = Node(parent, std::move(name), rect)->Add<FillBar>();
  bar->back = palette::kBarBack;
  bar->front = front;
  bar->SetFill(fill);
  return bar;
}

PictureElement* MakePicture(GameObject* parent, std::string name, Rect rect,
                            std::string_view picture) {
  auto* element = Node(parent, std::move(name), rect)->Add<PictureElement>();
  element->picture = Picture{std::string(picture)};
  return element;
}

Button* MakeButton(GameObject* parent, std::string name, Rect rect, std::string_view caption,
                   float size, bool shown) {
  GameObject* o = Node(parent, std::move(name), rect, shown);
  auto* button = o->Add<Button>();
  button->color = palette::kButton;
  button->hoverColor = palette::kButtonHover;
  button->pressedColor = palette::kButtonPressed;
  button->disabledColor = palette::kButtonDisabled;
  if (!caption.empty()) {
    MakeLabel(o, "Text", Rect{0, 0, rect.w, rect.h}, caption, size, palette::kText);
  }
  return button;
}

TapCue* Cue(Button* button) {
  auto* cue = button->gameObject().Add<TapCue>();
  if (GameObject* text = button->gameObject().Find("Text")) cue->caption = text->Get<Label>();
  return cue;
}

}  // namespace turf::layout
