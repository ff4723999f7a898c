/*
 * Reduces each element of a frame to a hash of its look and place, plus its box in output pixels,
 * and compares that list, position by position, with the one kept from the call before. The boxes
 * of elements that differ are joined into one rectangle; the whole canvas is asked for when the
 * lists cannot be matched or the rectangle is large. The view is not hashed, so a change of view
 * needs Forget before the next Take.
 */
#include "web/FrameChanges.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>
#include <type_traits>

namespace turf::web {

namespace {

// A running hash in which the order of the words counts; Take treats equal digests as an unchanged
// element.
struct Digest {
  std::uint64_t value = 1469598103934665603ULL;

  void Add(std::uint64_t word) { value = (value ^ word) * 1099511628211ULL; }
  void Add(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    Add(std::uint64_t{bits});
  }
  void Add(Color c) {
    Add(std::uint64_t{c.r} << 24 | std::uint64_t{c.g} << 16 | std::uint64_t{c.b} << 8 | c.a);
  }
  void Add(std::string_view s) {
    Add(static_cast<std::uint64_t>(std::hash<std::string_view>{}(s)));
    Add(static_cast<std::uint64_t>(s.size()));
  }
  void Add(const Rect& r) { Add(r.x), Add(r.y), Add(r.w), Add(r.h); }
  template <class T>
  void Field(const T& field) {
    // Enums, bools and ints are converted by hand: a plain Add(int) would be ambiguous between the
    // 64-bit and float overloads.
    if constexpr (std::is_enum_v<T>) {
      Add(static_cast<std::uint64_t>(field));
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int>) {
      Add(static_cast<std::uint64_t>(field));
    } else {
      Add(field);
    }
  }
};

Rect Union(const Rect& a, const Rect& b) {
  const float x0 = std::min(a.x, b.x);
  const float y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.w, b.x + b.w);
  const float y1 = std::max(a.y + a.h, b.y + b.h);
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

FrameChanges::Verdict FrameChanges::Take(const DrawnFrame& frame, const render::Viewport& view) {
  next_.clear();
  for (const DrawnItem& item : frame.items) {
    Digest d;
    d.Add(static_cast<std::uint64_t>(item.kind()));
    d.Add(item.rect);
    std::visit([&](const auto& look) { ForEachField(look, [&](const auto& f) { d.Field(f); }); },
               item.look);
    Rect pixels = view.ToPixels(item.rect);
    if (item.kind() == ElementKind::Label) {
      // Text taller than its box spills above and below it, never by more than its size.
      const float spill = item.as<ElementKind::Label>().size * view.scale;
      pixels.y -= spill;
      // With size 20 at scale 2, a box at y 100 of height 30 becomes y 60 of height 110.
      pixels.h += 2 * spill;
    }
    next_.push_back(Seen{d.value, pixels});
  }
  Verdict verdict = Verdict::Nothing;
  // forgotten_ is tested apart from the sizes, since an empty frame would match the list that
  // Forget emptied.
  if (forgotten_ || frame.generation != generation_ || next_.size() != items_.size()) {
    verdict = Verdict::Whole;
  } else {
    bool any = false;
    for (std::size_t i = 0; i < next_.size(); ++i) {
      if (next_[i].digest == items_[i].digest) continue;
      // The old place is painted again too, or the element's former look would stay there.
      const Rect both = Union(items_[i].pixels, next_[i].pixels);
      // area_ may still hold an earlier call's result, so the first change replaces it.
      area_ = any ? Union(area_, both) : both;
      any = true;
    }
    if (any) {
      // Whole pixels around it, a pixel more for antialiased edges, inside the canvas.
      const float x0 = std::max(0.0f, std::floor(area_.x) - 1);
      const float y0 = std::max(0.0f, std::floor(area_.y) - 1);
      const float x1 =
          std::min(static_cast<float>(view.pixelWidth), std::ceil(area_.x + area_.w) + 1);
      const float y1 =
          std::min(static_cast<float>(view.pixelHeight), std::ceil(area_.y + area_.h) + 1);
      area_ = Rect{x0, y0, x1 - x0, y1 - y0};
      verdict = area_.w * area_.h > 0.6f * static_cast<float>(view.pixelWidth) *
                                        static_cast<float>(view.pixelHeight)
                    ? Verdict::Whole
                    : Verdict::Area;
    }
  }
  generation_ = frame.generation;
  forgotten_ = false;
  // Swapping keeps the storage of both vectors for the next frame.
  std::swap(items_, next_);
  return verdict;
}

}  // namespace turf::web
