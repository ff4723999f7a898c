#include "web/CanvasPainter.h"

#include <emscripten.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/Utf8.h"
#include "render/ElementLayout.h"
#include "render/Paintings.h"

namespace {

// Colours go to the page packed as 0xRRGGBBAA; text as UTF-8 bytes with their length.
// clang-format off
EM_JS(void, turf_paint_begin, (double x, double y, double w, double h, unsigned letterbox), {
  turfPage.paint.begin(x, y, w, h, letterbox);
});
EM_JS(void, turf_paint_end, (), { turfPage.paint.end(); });
EM_JS(void, turf_paint_rect,
      (double x, double y, double w, double h, double radius, unsigned rgba), {
  turfPage.paint.rect(x, y, w, h, radius, rgba);
});
EM_JS(void, turf_paint_missing, (double x, double y, double w, double h, unsigned back,
                                 unsigned lines), {
  turfPage.paint.missing(x, y, w, h, back, lines);
});
EM_JS(void, turf_picture_define, (int id, const unsigned char* rgba, int w, int h), {
  turfPage.paint.define(id, new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + w * h * 4)), w, h);
});
EM_JS(void, turf_paint_picture, (int id, double sx, double sy, double sw, double sh, double x,
                                 double y, double w, double h), {
  turfPage.paint.picture(id, sx, sy, sw, sh, x, y, w, h);
});
EM_JS(void, turf_paint_text, (const char* text, int length, int px, int bold, unsigned rgba,
                              double x, double y, double w, double h), {
  const s = turfPage.utf8(HEAPU8, text, length);
  turfPage.paint.text(s, px, bold, rgba, x, y, w, h);
});
EM_JS(void, turf_measure_text, (const char* text, int length, int px, int bold, float* out), {
  const s = turfPage.utf8(HEAPU8, text, length);
  const m = turfPage.paint.measure(s, px, bold);
  HEAPF32[out >> 2] = m[0];
  HEAPF32[(out >> 2) + 1] = m[1];
});
// clang-format on

unsigned Packed(turf::Color c) {
  return (static_cast<unsigned>(c.r) << 24) | (static_cast<unsigned>(c.g) << 16) |
         (static_cast<unsigned>(c.b) << 8) | c.a;
}

}  // namespace

namespace turf::web {

void CanvasPainter::Paint(const DrawnFrame& frame, const render::Viewport& view, const Rect* clip) {
  if (frame.generation != generation_) {
    // Objects were destroyed: measurements kept by their addresses must not be found again.
    measured_.clear();
    generation_ = frame.generation;
  }
  view_ = view;
  const Rect all{0, 0, static_cast<float>(view.pixelWidth), static_cast<float>(view.pixelHeight)};
  const Rect& area = clip != nullptr ? *clip : all;
  turf_paint_begin(area.x, area.y, area.w, area.h, Packed(render::kLetterbox));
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
  turf_paint_end();
}

void CanvasPainter::Item(const DrawnItem& item) {
  const Rect r = view_.ToPixels(item.rect);
  switch (item.kind()) {
    case ElementKind::Panel: {
      const auto& look = item.as<ElementKind::Panel>();
      if (look.color.visible()) {
        turf_paint_rect(r.x, r.y, r.w, r.h, look.cornerRadius * view_.scale, Packed(look.color));
      }
      if (!look.picture.empty()) Picture(look.picture, r);
      break;
    }
    case ElementKind::Fill: {
      const auto& look = item.as<ElementKind::Fill>();
      turf_paint_rect(r.x, r.y, r.w, r.h, 0, Packed(look.back));
      if (look.fill <= 0) break;
      const Rect filled = render::FilledPart(r, look.fill, look.direction);
      turf_paint_rect(filled.x, filled.y, filled.w, filled.h, 0, Packed(look.front));
      break;
    }
    case ElementKind::Picture: {
      const auto& look = item.as<ElementKind::Picture>();
      if (!look.picture.empty()) Picture(look.picture, r);
      break;
    }
    case ElementKind::Button: {
      const auto& look = item.as<ElementKind::Button>();
      turf_paint_rect(r.x, r.y, r.w, r.h, render::kButtonCorner * view_.scale, Packed(look.color));
      break;
    }
    case ElementKind::Input: {
      const auto& look = item.as<ElementKind::Input>();
      turf_paint_rect(r.x, r.y, r.w, r.h, render::kInputCorner * view_.scale, Packed(look.color));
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
        turf_paint_rect(caret.x, caret.y, caret.w, caret.h, 0, Packed(look.textColor));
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
    turf_paint_missing(at.x, at.y, at.w, at.h, Packed(render::kMissingPicture),
                       Packed(render::kMissingPictureLines));
    return;
  }
  const Rect source = render::PictureSource(static_cast<float>(w), static_cast<float>(h), at);
  turf_paint_picture(id, source.x, source.y, source.w, source.h, at.x, at.y, at.w, at.h);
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
  Measured& m = measured_[owner];
  if (m.pixelSize != pixelSize || m.version != version) {
    float out[2] = {0, 0};
    std::string buffer;
    const std::string_view drawn = DrawnText(text, buffer);
    turf_measure_text(drawn.data(), static_cast<int>(drawn.size()), pixelSize, bold ? 1 : 0, out);
    m = Measured{version, pixelSize, TextSize{out[0], out[1]}};
  }
  return m.size;
}

void CanvasPainter::Text(const void* owner, std::uint64_t version, std::string_view text,
                         int pixelSize, bool bold, Color color, const Rect& box, Label::Align align,
                         Rect* placed) {
  const TextSize size = Measure(owner, version, text, pixelSize, bold);
  const Rect at = render::PlaceText(size.width, size.height, box, align);
  if (placed != nullptr) *placed = at;
  std::string buffer;
  const std::string_view drawn = DrawnText(text, buffer);
  turf_paint_text(drawn.data(), static_cast<int>(drawn.size()), pixelSize, bold ? 1 : 0,
                  Packed(color), at.x, at.y, at.w, at.h);
}

}  // namespace turf::web
