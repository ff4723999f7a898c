#include "access/AccessibleFrame.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/TextInput.h"
#include "scenes/FeedbackCues.h"

namespace turf::render {

namespace {

using Role = AccessibleItem::Role;

// What hides the text under it: a picture, or a colour at least this opaque. A light wash (a
// refusal's flash) leaves it readable.
constexpr std::uint8_t kCoveringAlpha = 128;
// Texts and controls whose middles lie this close in height read as one row, left to right.
constexpr float kRowHeight = 8;

float CentreX(const Rect& r) {
  return r.x + r.w / 2;
}
float CentreY(const Rect& r) {
  return r.y + r.h / 2;
}
long Row(const Rect& r) {
  return std::lround(CentreY(r) / kRowHeight);
}

Rect Union(const Rect& a, const Rect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

// An item of the frame's own elements; what the feedback draws over the frame is keyed by a
// cue or by no object at all (a banner), which must not be read through.
bool OwnItem(const DrawnFrame& frame, std::size_t index) {
  return index < frame.elementItems && frame.items[index].element != nullptr;
}

bool Covers(const DrawnItem& item) {
  switch (item.kind()) {
    case ElementKind::Panel: {
      const auto& look = item.as<ElementKind::Panel>();
      return !look.picture.empty() || look.color.a >= kCoveringAlpha;
    }
    case ElementKind::Picture:
    case ElementKind::Input:
      return true;
    case ElementKind::Button:
      return item.as<ElementKind::Button>().color.a >= kCoveringAlpha;
    case ElementKind::Fill:
    case ElementKind::Label:
    case ElementKind::Audio:
      break;
  }
  return false;
}

bool IsUnder(const GameObject* object, const GameObject& ancestor) {
  for (; object != nullptr; object = object->parent()) {
    if (object == &ancestor) return true;
  }
  return false;
}

// The first shown label with text under `root` (pre-order), leaving out `skip`'s subtree.
const Label* FirstLabel(const GameObject& root, const GameObject& skip) {
  if (&root == &skip || !root.shown()) return nullptr;
  for (const auto& c : root.components()) {
    if (!c->enabled() || c->elementKind() != ElementKind::Label) continue;
    const auto& label = static_cast<const Label&>(*c);
    if (!label.text().empty()) return &label;
  }
  for (const auto& child : root.children()) {
    if (const Label* found = FirstLabel(*child, skip)) return found;
  }
  return nullptr;
}

bool BuysSomething(const GameObject& button) {
  const TapCue* cue = button.Get<TapCue>();
  // A purchase's cue knows its price; the earn and hit cues have none.
  return cue != nullptr && cue->price != nullptr;
}

std::string WithBlock(const GameObject& object, const std::string& name) {
  const std::string block = BlockName(object);
  if (block.empty() || block == name) return name;
  return name.empty() ? block : block + ": " + name;
}

}  // namespace

std::string BlockName(const GameObject& object) {
  for (const GameObject* up = object.parent(); up != nullptr; up = up->parent()) {
    if (const Label* label = FirstLabel(*up, object)) return label->text();
  }
  return {};
}

std::vector<const AccessibleItem*> AccessibleFrame::Controls() const {
  std::vector<const AccessibleItem*> controls;
  for (const AccessibleItem& item : items) {
    if (item.role != Role::Text) controls.push_back(&item);
  }
  return controls;
}

void DescribeAccessibly(const Engine& engine, const DrawnFrame& frame, AccessibleFrame& out) {
  out.generation = frame.generation;
  out.items.clear();
  const std::vector<DrawnItem>& drawn = frame.items;
  std::vector<std::size_t> covering;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    if (OwnItem(frame, i) && Covers(drawn[i])) covering.push_back(i);
  }
  std::vector<bool> caption(drawn.size(), false);
  std::vector<bool> prefixed;

  // The controls first, each taking the labels drawn on it as its caption.
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const DrawnItem& item = drawn[i];
    const ElementKind kind = item.kind();
    if (!OwnItem(frame, i) || (kind != ElementKind::Button && kind != ElementKind::Input)) continue;
    if (engine.HitTest(CentreX(item.rect), CentreY(item.rect)) != item.element) continue;
    const GameObject& object = item.element->gameObject();
    AccessibleItem control;
    control.rect = item.rect;
    control.element = item.element;
    if (kind == ElementKind::Input) {
      const auto& input = item.as<ElementKind::Input>();
      control.role = Role::Field;
      control.name = input.placeholder.empty() ? BlockName(object) : std::string(input.placeholder);
      if (!input.text.empty()) control.name += ": " + std::string(input.text);
      out.items.push_back(std::move(control));
      prefixed.push_back(true);
      continue;
    }
    control.role = Role::Button;
    control.pressable = item.as<ElementKind::Button>().state != ButtonState::Disabled;
    for (std::size_t j = i + 1; j < drawn.size(); ++j) {
      const DrawnItem& on = drawn[j];
      if (!OwnItem(frame, j) || !IsUnder(&on.element->gameObject(), object)) continue;
      if (on.kind() != ElementKind::Label) continue;
      caption[j] = true;
      const std::string_view text = on.as<ElementKind::Label>().text;
      if (text.empty()) continue;
      if (!control.name.empty()) control.name += ' ';
      control.name += text;
    }
    const bool block = control.name.empty() || BuysSomething(object);
    if (block) control.name = WithBlock(object, control.name);
    out.items.push_back(std::move(control));
    prefixed.push_back(block);
  }
  // A caption shared by two controls does not tell them apart: the blocks' names do.
  const std::size_t controls = out.items.size();
  std::vector<bool> shared(controls, false);
  for (std::size_t a = 0; a < controls; ++a) {
    for (std::size_t b = a + 1; b < controls; ++b) {
      if (out.items[a].name == out.items[b].name) shared[a] = shared[b] = true;
    }
  }
  for (std::size_t a = 0; a < controls; ++a) {
    if (shared[a] && !prefixed[a]) {
      out.items[a].name = WithBlock(out.items[a].element->gameObject(), out.items[a].name);
    }
  }

  // Then every text that is no caption and that nothing drawn later covers.
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const DrawnItem& item = drawn[i];
    if (caption[i] || !OwnItem(frame, i) || item.kind() != ElementKind::Label) continue;
    const std::string_view text = item.as<ElementKind::Label>().text;
    if (text.empty()) continue;
    const float x = CentreX(item.rect), y = CentreY(item.rect);
    const bool covered = std::any_of(covering.begin(), covering.end(), [&](std::size_t j) {
      return j > i && drawn[j].rect.Contains(x, y);
    });
    if (covered) continue;
    out.items.push_back({Role::Text, std::string(text), item.rect, true, item.element});
  }

  std::stable_sort(out.items.begin(), out.items.end(),
                   [](const AccessibleItem& a, const AccessibleItem& b) {
                     const long ra = Row(a.rect), rb = Row(b.rect);
                     return ra != rb ? ra < rb : a.rect.x < b.rect.x;
                   });
  // Texts side by side in one block read as one line: "$ 700", "Seeds 3/6".
  std::size_t kept = 0;
  for (std::size_t i = 0; i < out.items.size(); ++i) {
    AccessibleItem& item = out.items[i];
    if (kept > 0) {
      AccessibleItem& last = out.items[kept - 1];
      if (item.role == Role::Text && last.role == Role::Text && Row(item.rect) == Row(last.rect) &&
          item.element->gameObject().parent() == last.element->gameObject().parent()) {
        last.name += ' ';
        last.name += item.name;
        last.rect = Union(last.rect, item.rect);
        continue;
      }
    }
    if (kept != i) out.items[kept] = std::move(item);
    ++kept;
  }
  out.items.resize(kept);
}

}  // namespace turf::render
