#include "web/CanvasPainter.h"

#include <emscripten.h>

#include <cmath>
#include <functional>
#include <string>

#include "art/Paintings.h"
#include "platform/Utf8.h"
#include "render/ElementLayout.h"

namespace {

// The painting of a frame goes to the page as one list of commands in memory, read by the
// page in one call (turfPage.paint.run). Every number in it is a small integer: coordinates in
// sixteenths of a pixel, colours as their red, green and blue and their alpha apart. A double,
// or an int beyond 30 bits, that crosses from wasm into JS or between functions the engine
// has not optimised is boxed in a new heap object, and a frame's dozens of numbers would feed
// the collector. A text's UTF-8 bytes go once per version of it, when it is measured, and the
// page keeps its string in the text's slot.
// clang-format off
EM_JS(void, turf_paint_run, (const int* commands, int count), {
  turfPage.paint.run(HEAP32, commands >> 2, count);
});
EM_JS(void, turf_picture_define, (int id, const unsigned char* rgba, int w, int h), {
  turfPage.paint.define(id, new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + w * h * 4)), w, h);
});
EM_JS(void, turf_measure_text, (int slot, const char* text, int length, int px, int bold,
                                float* out), {
  const s = turfPage.utf8(HEAPU8, text, length);
  turfPage.texts[slot] = s;
  turfPage.paint.measure(s, px, bold, HEAPF32, out >> 2);
});
// clang-format on

// The page's commands (page.js, paint.run): each is followed by its box, then its own numbers.
enum Command { kBegin = 0, kRect = 1, kPicture = 2, kText = 3, kMissing = 4 };

int Sixteenths(float v) {
  return static_cast<int>(std::lround(v * 16.0f));
}
}  // namespace

namespace turf::web {

void CanvasPainter::Paint(const DrawnFrame& frame, const render::Viewport& view, const Rect* clip) {
  if (frame.generation != generation_) {
    // Objects were destroyed: measurements kept by their addresses must not be found again.
    measured_.clear();
    nextSlot_ = 0;
    generation_ = frame.generation;
  }
  view_ = view;
  const Rect all{0, 0, static_cast<float>(view.pixelWidth), static_cast<float>(view.pixelHeight)};
  const Rect& area = clip != nullptr ? *clip : all;
  commands_.clear();
  Send(kBegin, area);
  Send(render::kLetterbox);
  const Rect frameRect = view.Frame();
  for (const DrawnItem& item : frame.items) {
    const Rect r = view.ToPixels(item.rect);
    // Nothing of an element outside the area is drawn: spare the page the call.
    if (r.x >= area.x + area.w || r.y >= area.y + area.h || r.x + r.w <= area.x ||
        r.y + r.h <= area.y || r.x >= frameRect.x + frameRect.w ||
        r.y >= frameRect.y + frameRect.h) {
      continue;
    }
    Item(item);
  }
  turf_paint_run(commands_.data(), static_cast<int>(commands_.size()));
}

void CanvasPainter::Item(const DrawnItem& item) {
  const Rect r = view_.ToPixels(item.rect);
  switch (item.kind()) {
    case ElementKind::Panel: {
      const auto& look = item.as<ElementKind::Panel>();
      if (look.color.visible()) {
        Rectangle(r, look.cornerRadius * view_.scale, look.color);
      }
      if (!look.picture.empty()) Picture(look.picture, r);
      break;
    }
    case ElementKind::Fill: {
      const auto& look = item.as<ElementKind::Fill>();
      Rectangle(r, 0, look.back);
      if (look.fill <= 0) break;
      const Rect filled = render::FilledPart(r, look.fill, look.direction);
      Rectangle(filled, 0, look.front);
      break;
    }
    case ElementKind::Picture: {
      const auto& look = item.as<ElementKind::Picture>();
      if (!look.picture.empty()) Picture(look.picture, r);
      break;
    }
    case ElementKind::Button: {
      const auto& look = item.as<ElementKind::Button>();
      Rectangle(r, render::kButtonCorner * view_.scale, look.color);
      break;
    }
    case ElementKind::Input: {
      const auto& look = item.as<ElementKind::Input>();
      Rectangle(r, render::kInputCorner * view_.scale, look.color);
      const int px = render::PixelSize(look.size, view_.scale);
      const Rect box = render::InputTextBox(r, view_.scale);
      Rect placed;
      const bool hasText = !look.text.empty();
      if (px >= 1 && hasText) {
        Text(item.element, std::hash<std::string_view>{}(look.text), look.text, px, false,
             look.textColor, box, Label::Align::Left, &placed);
      } else if (px >= 1 && !look.placeholder.empty()) {
        Text(look.placeholder.data(), 1, look.placeholder, px, false,
             render::PlaceholderColor(look.textColor), box, Label::Align::Left);
      }
      if (look.caretShown) {
        const Rect caret = render::CaretRect(r, box, hasText ? &placed : nullptr, view_.scale);
        Rectangle(caret, 0, look.textColor);
      }
      break;
    }
    case ElementKind::Label: {
      const auto& look = item.as<ElementKind::Label>();
      const int px = render::PixelSize(look.size, view_.scale);
      if (look.text.empty() || px < 1) break;
      Text(item.element, item.revision, look.text, px, look.bold, look.color, r, look.align);
      break;
    }
    case ElementKind::Audio:
      break;  // heard, not drawn (PageMusic)
  }
}

int CanvasPainter::PictureId(std::string_view name, int& width, int& height) {
  auto it = painted_.find(std::string(name));
  if (it == painted_.end()) {
    Painted p;
    if (std::optional<render::Canvas> canvas = render::PaintPicture(name)) {
      p.id = static_cast<int>(painted_.size());
      p.width = canvas->width();
      p.height = canvas->height();
      // The page copies the pixels; the canvas goes when this returns.
      turf_picture_define(p.id, canvas->data(), p.width, p.height);
    }
    it = painted_.emplace(std::string(name), p).first;
  }
  width = it->second.width;
  height = it->second.height;
  return it->second.id;
}

void CanvasPainter::Picture(std::string_view name, const Rect& at) {
  int w = 0, h = 0;
  const int id = PictureId(name, w, h);
  if (id < 0) {
    Send(kMissing, at);
    Send(render::kMissingPicture);
    Send(render::kMissingPictureLines);
    return;
  }
  const Rect source = render::PictureSource(static_cast<float>(w), static_cast<float>(h), at);
  Send(kPicture, at);
  commands_.push_back(id);
  // The part of the picture that fills the box (its sides cut on a taller frame).
  commands_.insert(commands_.end(), {Sixteenths(source.x), Sixteenths(source.y),
                                     Sixteenths(source.w), Sixteenths(source.h)});
}

int CanvasPainter::LabelHeight(const DrawnItem& label, int pixelSize) {
  const auto& look = label.as<ElementKind::Label>();
  if (look.text.empty() || pixelSize < 1) return 0;
  // Its line's own height: squeezed to fit its box, it is only lower.
  const TextSize size = Measure(label.element, label.revision, look.text, pixelSize, look.bold);
  return static_cast<int>(std::ceil(size.height));
}

CanvasPainter::TextSize CanvasPainter::Measure(const void* owner, std::uint64_t version,
                                               std::string_view text, int pixelSize, bool bold) {
  return MeasureText(owner, version, text, pixelSize, bold).size;
}

const CanvasPainter::Measured& CanvasPainter::MeasureText(const void* owner, std::uint64_t version,
                                                          std::string_view text, int pixelSize,
                                                          bool bold) {
  Measured& m = measured_[owner];
  if (m.slot < 0) m.slot = nextSlot_++;
  if (m.pixelSize != pixelSize || m.version != version) {
    float out[2] = {0, 0};
    std::string buffer;
    const std::string_view drawn = DrawnText(text, buffer);
    turf_measure_text(m.slot, drawn.data(), static_cast<int>(drawn.size()), pixelSize, bold ? 1 : 0,
                      out);
    m.version = version;
    m.pixelSize = pixelSize;
    m.size = TextSize{out[0], out[1]};
  }
  return m;
}

void CanvasPainter::Text(const void* owner, std::uint64_t version, std::string_view text,
                         int pixelSize, bool bold, Color color, const Rect& box, Label::Align align,
                         Rect* placed) {
  const Measured& m = MeasureText(owner, version, text, pixelSize, bold);
  const Rect at = render::PlaceText(m.size.width, m.size.height, box, align);
  if (placed != nullptr) *placed = at;
  Send(kText, at);
  commands_.insert(commands_.end(), {m.slot, pixelSize, bold ? 1 : 0});
  Send(color);
}

void CanvasPainter::Send(int command, const Rect& r) {
  // Edges rounded, not sizes, so that boxes that meet still meet.
  const int x = Sixteenths(r.x);
  const int y = Sixteenths(r.y);
  commands_.insert(commands_.end(),
                   {command, x, y, Sixteenths(r.x + r.w) - x, Sixteenths(r.y + r.h) - y});
}

void CanvasPainter::Send(Color c) {
  commands_.push_back((c.r << 16) | (c.g << 8) | c.b);
  commands_.push_back(c.a);
}

void CanvasPainter::Rectangle(const Rect& r, float radius, Color color) {
  Send(kRect, r);
  commands_.push_back(Sixteenths(radius));
  Send(color);
}

}  // namespace turf::web
