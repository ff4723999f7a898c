#include "render/FrameSignature.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "render/ElementLayout.h"

namespace turf::render {

namespace {

std::uint32_t Bits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// How far above and below its box a label's text can reach: it is centred on the box at the
// height its line takes (less when squeezed), on a rounded row, so half the overhang and a
// pixel. Without the line's height, as far as the font size, which no line exceeds by half.
float LabelGrowth(const DrawnItem& item, const Viewport& view, TextHeights* text) {
  const LabelLook& label = item.as<ElementKind::Label>();
  const float fallback = label.size * view.scale;
  if (text == nullptr) return fallback;
  const int px = PixelSize(label.size, view.scale);
  if (px < 1) return 0;
  const int height = text->LabelHeight(item, px);
  if (height < 0) return fallback;
  const float box = item.rect.h * view.scale;
  return std::max(0.0f, (static_cast<float>(height) - box) / 2) + 1;
}

// Where the painter places a label's text (see render::PlaceText), when its size is known.
void Ink(const DrawnItem& item, const Viewport& view, TextHeights& text,
         FrameSignature::Element& e) {
  const LabelLook& label = item.as<ElementKind::Label>();
  const int px = PixelSize(label.size, view.scale);
  if (label.text.empty() || px < 1) {
    e.inked = true;  // draws nothing at all
    e.ink = Rect{e.pixels.x, e.pixels.y, 0, 0};
    return;
  }
  const int width = text.LabelWidth(item, px);
  const int height = text.LabelHeight(item, px);
  if (width < 0 || height < 0) return;
  const Rect at =
      PlaceText(static_cast<float>(width), static_cast<float>(height), e.pixels, label.align);
  const float x0 = std::floor(at.x) - 1;
  const float y0 = std::floor(at.y) - 1;
  e.inked = true;
  e.ink = Rect{x0, y0, std::ceil(at.x + at.w) + 1 - x0, std::ceil(at.y + at.h) + 1 - y0};
}

}  // namespace

bool IsDrawn(ElementKind kind) {
  switch (kind) {
    case ElementKind::Panel:
    case ElementKind::Fill:
    case ElementKind::Picture:
    case ElementKind::Button:
    case ElementKind::Input:
    case ElementKind::Label:
      return true;
    case ElementKind::Audio:
      return false;
  }
  return false;
}

void FrameSignature::Add(float value) {
  Add(std::uint64_t{Bits(value)});
}

void FrameSignature::Add(Color c) {
  Add(std::uint64_t{c.r} | std::uint64_t{c.g} << 8 | std::uint64_t{c.b} << 16 |
      std::uint64_t{c.a} << 24);
}

void FrameSignature::Add(const Rect& r) {
  Add(std::uint64_t{Bits(r.x)} << 32 | Bits(r.y));
  Add(std::uint64_t{Bits(r.w)} << 32 | Bits(r.h));
}

void FrameSignature::Add(std::string_view text) {
  Add(std::uint64_t{text.size()});
  for (std::size_t i = 0; i < text.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, std::min<std::size_t>(8, text.size() - i));
    Add(word);
  }
}

template <class Field>
void FrameSignature::AddField(const Field& field) {
  if constexpr (std::is_same_v<Field, float> || std::is_same_v<Field, Color> ||
                std::is_same_v<Field, std::string_view>) {
    Add(field);
  } else if constexpr (std::is_enum_v<Field>) {
    Add(static_cast<std::uint64_t>(field));
  } else if constexpr (std::is_integral_v<Field>) {
    Add(static_cast<std::uint64_t>(field));
  } else {
    static_assert(std::is_same_v<Field, void>, "a field the signature cannot write down");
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

namespace {

using Words = std::vector<std::uint64_t>;

bool SameWords(const Words& a, std::size_t aBegin, std::size_t aEnd, const Words& b,
               std::size_t bBegin, std::size_t bEnd) {
  return std::equal(a.begin() + static_cast<std::ptrdiff_t>(aBegin),
                    a.begin() + static_cast<std::ptrdiff_t>(aEnd),
                    b.begin() + static_cast<std::ptrdiff_t>(bBegin),
                    b.begin() + static_cast<std::ptrdiff_t>(bEnd));
}

}  // namespace

FrameSignature::Change FrameSignature::HowChanged(const FrameSignature& before,
                                                  std::size_t index) const {
  const Element& a = before.elements_[index];
  const Element& b = elements_[index];
  if (a.shape != b.shape || a.look - a.begin != b.look - b.begin) return Change::Other;
  const Words& old = before.words_;
  switch (b.shape) {
    case Shape::Plain:
      // The same kind and look; only the rectangle differs.
      return old[a.begin] == words_[b.begin] && SameWords(old, a.look, a.end, words_, b.look, b.end)
                 ? Change::Moved
                 : Change::Other;
    case Shape::Bar:
      // The same kind, rectangle and colours; only the share (the look's first word) differs.
      return SameWords(old, a.begin, a.look, words_, b.begin, b.look) &&
                     SameWords(old, a.look + 1, a.end, words_, b.look + 1, b.end)
                 ? Change::Refilled
                 : Change::Other;
    case Shape::Other:
      break;
  }
  return Change::Other;
}

bool FrameSignature::NoteDrawing(const std::vector<bool>& inexact) {
  if (inexact.size() != elements_.size()) return false;
  for (std::size_t i = 0; i < inexact.size(); ++i) elements_[i].clipsExactly = !inexact[i];
  return true;
}

void FrameSignature::Begin(ElementKind kind, const Rect& reference, const Viewport& view,
                           float growY) {
  // A pixel more all round: shapes are snapped to whole pixels and their edges are smoothed.
  const Rect r = view.ToPixels(reference);
  const float x0 = std::floor(r.x) - 1;
  const float y0 = std::floor(r.y - growY) - 1;
  const float x1 = std::ceil(r.x + r.w) + 1;
  const float y1 = std::ceil(r.y + r.h + growY) + 1;
  Element& e = elements_.emplace_back();
  e.begin = static_cast<std::uint32_t>(words_.size());
  e.bounds = Rect{x0, y0, x1 - x0, y1 - y0};
  // One tag per kind, so a panel turning into a label of the same numbers differs.
  Add(static_cast<std::uint64_t>(kind) + 1);
  Add(reference);
}

void FrameSignature::Take(const DrawnFrame& frame, const Viewport& view, TextHeights* text) {
  words_.clear();
  elements_.clear();
  Add(static_cast<std::uint64_t>(view.pixelWidth) << 32 |
      static_cast<std::uint32_t>(view.pixelHeight));
  Add(view.scale);
  Add(view.offsetX);
  Add(view.offsetY);
  // A scene load destroys objects whose addresses the painter's text cache knows.
  Add(frame.generation);
  settingWords_ = words_.size();

  for (const DrawnItem& item : frame.items) {
    const ElementKind kind = item.kind();
    if (!IsDrawn(kind)) continue;
    // Text is centred on its box and may stand out above and below it by a little.
    Begin(kind, item.rect, view, kind == ElementKind::Label ? LabelGrowth(item, view, text) : 0);
    Element& e = elements_.back();
    e.look = static_cast<std::uint32_t>(words_.size());
    e.pixels = view.ToPixels(item.rect);
    if (kind == ElementKind::Panel && item.as<ElementKind::Panel>().picture.empty()) {
      e.shape = Shape::Plain;
      e.corner = item.as<ElementKind::Panel>().cornerRadius * view.scale;
    } else if (kind == ElementKind::Label && text != nullptr) {
      Ink(item, view, *text, e);
    } else if (kind == ElementKind::Fill) {
      e.shape = Shape::Bar;
      e.fill = item.as<ElementKind::Fill>().fill;
      e.direction = item.as<ElementKind::Fill>().direction;
    }
    std::visit([&](const auto& look) { ForEachField(look, [&](const auto& f) { AddField(f); }); },
               item.look);
    End();
  }
}

}  // namespace turf::render
