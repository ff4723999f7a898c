#include "app/FrameSignature.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "app/TextCache.h"
#include "platform/Button.h"
#include "platform/ElementWalk.h"
#include "platform/FillBar.h"
#include "platform/Label.h"
#include "platform/Panel.h"
#include "platform/PictureElement.h"
#include "platform/TextInput.h"

namespace turf::app {

namespace {

// One tag per kind of element, so a panel turning into a label of the same numbers differs.
enum Tag : std::uint64_t { kPanel = 1, kFill, kPicture, kButton, kInput, kLabel };

// How far above and below its box a label's text can reach: it is centred on the box at the
// height its line takes (less when squeezed), on a rounded row, so half the overhang and a
// pixel. Without the line's height, as far as the font size, which no line exceeds by half.
float LabelGrowth(const Label& label, const Rect& reference, const render::Viewport& view,
                  TextCache* text) {
  const float fallback = label.size * view.scale;
  if (text == nullptr) return fallback;
  const int px = static_cast<int>(std::lrint(label.size * view.scale));
  if (px < 1) return 0;
  const int height = text->LabelHeight(label, px);
  if (height < 0) return fallback;
  const float box = reference.h * view.scale;
  return std::max(0.0f, (static_cast<float>(height) - box) / 2) + 1;
}

}  // namespace

void FrameSignature::Add(float value) {
  Add(std::uint64_t{std::bit_cast<std::uint32_t>(value)});
}

void FrameSignature::Add(Color c) {
  Add(std::uint64_t{c.r} | std::uint64_t{c.g} << 8 | std::uint64_t{c.b} << 16 |
      std::uint64_t{c.a} << 24);
}

void FrameSignature::Add(const Rect& r) {
  Add(std::uint64_t{std::bit_cast<std::uint32_t>(r.x)} << 32 | std::bit_cast<std::uint32_t>(r.y));
  Add(std::uint64_t{std::bit_cast<std::uint32_t>(r.w)} << 32 | std::bit_cast<std::uint32_t>(r.h));
}

void FrameSignature::Add(std::string_view text) {
  Add(std::uint64_t{text.size()});
  for (std::size_t i = 0; i < text.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, std::min<std::size_t>(8, text.size() - i));
    Add(word);
  }
}

bool FrameSignature::SameSetting(const FrameSignature& other) const {
  return settingWords_ == other.settingWords_ &&
         std::equal(words_.begin(), words_.begin() + static_cast<std::ptrdiff_t>(settingWords_),
                    other.words_.begin());
}

bool FrameSignature::SameElement(const FrameSignature& other, std::size_t index) const {
  const Element& a = elements_[index];
  const Element& b = other.elements_[index];
  return std::equal(words_.begin() + a.begin, words_.begin() + a.end,
                    other.words_.begin() + b.begin, other.words_.begin() + b.end);
}

bool FrameSignature::NoteDrawing(const std::vector<bool>& inexact) {
  if (inexact.size() != elements_.size()) return false;
  for (std::size_t i = 0; i < inexact.size(); ++i) elements_[i].clipsExactly = !inexact[i];
  return true;
}

void FrameSignature::Begin(std::uint64_t tag, const Rect& reference, const render::Viewport& view,
                           float growY) {
  // A pixel more all round: shapes are snapped to whole pixels and their edges are smoothed.
  const Rect r = view.ToPixels(reference);
  const float x0 = std::floor(r.x) - 1;
  const float y0 = std::floor(r.y - growY) - 1;
  const float x1 = std::ceil(r.x + r.w) + 1;
  const float y1 = std::ceil(r.y + r.h + growY) + 1;
  elements_.push_back(
      Element{static_cast<std::uint32_t>(words_.size()), 0, Rect{x0, y0, x1 - x0, y1 - y0}, true});
  Add(tag);
  Add(reference);
}

void FrameSignature::Take(const Engine& engine, const render::Viewport& view,
                          const Pointer& pointer, TextCache* text) {
  words_.clear();
  elements_.clear();
  Add(static_cast<std::uint64_t>(view.pixelWidth) << 32 |
      static_cast<std::uint32_t>(view.pixelHeight));
  Add(view.scale);
  Add(view.offsetX);
  Add(view.offsetY);
  // A scene load destroys objects whose addresses the text cache knows.
  Add(engine.generation());
  // As the renderer decides it: only the element under the pointer looks hovered or pressed.
  const Component* hovered = pointer.inside ? engine.HitTest(pointer.x, pointer.y) : nullptr;
  const bool caretLit = std::fmod(engine.gameTime(), 1.0) < 0.6;
  settingWords_ = words_.size();

  WalkDrawn(engine, [&](const Component& c, ElementKind, const Rect& rect) {
    if (auto* panel = dynamic_cast<const Panel*>(&c)) {
      Begin(kPanel, rect, view, 0);
      Add(panel->color);
      Add(panel->cornerRadius);
      Add(panel->picture.name);
      End();
    } else if (auto* bar = dynamic_cast<const FillBar*>(&c)) {
      Begin(kFill, rect, view, 0);
      Add(bar->fill());
      Add(bar->back);
      Add(bar->front);
      Add(bar->frontPicture.name);
      Add(std::uint64_t{bar->direction == FillBar::Direction::LeftToRight});
      End();
    } else if (auto* picture = dynamic_cast<const PictureElement*>(&c)) {
      Begin(kPicture, rect, view, 0);
      Add(picture->picture.name);
      Add(picture->tint);
      End();
    } else if (auto* button = dynamic_cast<const Button*>(&c)) {
      Begin(kButton, rect, view, 0);
      Add(button->color);
      Add(button->hoverColor);
      Add(button->pressedColor);
      Add(button->disabledColor);
      const bool over = hovered == button;
      Add(std::uint64_t{button->pressable} | std::uint64_t{over} << 1 |
          std::uint64_t{over && pointer.down} << 2);
      End();
    } else if (auto* input = dynamic_cast<const TextInput*>(&c)) {
      Begin(kInput, rect, view, 0);
      Add(input->color);
      Add(input->textColor);
      Add(input->size);
      Add(input->text());
      Add(input->placeholder);
      const bool focused = engine.focusedInput() == input && input->live();
      Add(std::uint64_t{focused} | std::uint64_t{focused && caretLit} << 1);
      End();
    } else if (auto* label = dynamic_cast<const Label*>(&c)) {
      // Text is centred on its box and may stand out above and below it by a little.
      Begin(kLabel, rect, view, LabelGrowth(*label, rect, view, text));
      Add(label->text());
      Add(label->size);
      Add(label->color);
      Add(static_cast<std::uint64_t>(label->align) << 1 | std::uint64_t{label->bold});
      End();
    }
  });
}

}  // namespace turf::app
