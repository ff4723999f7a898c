#include "render/ChangedAreas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "render/ElementLayout.h"
#include "render/FrameSignature.h"

namespace turf::render {

namespace {

Rect Union(const Rect& a, const Rect& b) {
  const float x0 = std::min(a.x, b.x);
  const float y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.w, b.x + b.w);
  const float y1 = std::max(a.y + a.h, b.y + b.h);
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

// Adds `r`, joining every area it overlaps; true when anything grew.
bool Take(std::vector<Rect>& areas, Rect r) {
  bool joined = true;
  while (joined) {
    joined = false;
    for (auto it = areas.begin(); it != areas.end(); ++it) {
      if (it->Overlaps(r)) {
        const Rect u = Union(*it, r);
        if (u.x == it->x && u.y == it->y && u.w == it->w && u.h == it->h) return false;
        r = u;
        areas.erase(it);
        joined = true;
        break;
      }
    }
  }
  areas.push_back(r);
  return true;
}

// Slack around every edge: painters snap or cut shapes to whole pixels and smooth their edges.
constexpr float kSlack = 2;

Rect Span(float x0, float y0, float x1, float y1) {
  return Rect{std::floor(x0 - kSlack), std::floor(y0 - kSlack),
              std::ceil(x1 + kSlack) - std::floor(x0 - kSlack),
              std::ceil(y1 + kSlack) - std::floor(y0 - kSlack)};
}

// Where a plain panel that moved from `a` to `b` can differ: one colour over the same things
// gives the same pixels wherever both places cover, so only the bands along the edges that
// moved differ, as wide as the move and the rounded corners. Empty when that is not less.
struct Bands {
  std::array<Rect, 4> rects{};
  std::size_t count = 0;
  void Add(const Rect& r) { rects[count++] = r; }
};

Bands MovedBands(const Rect& a, const Rect& b, float corner) {
  Bands bands;
  const float k = std::ceil(corner);
  const float x0 = std::min(a.x, b.x), x1 = std::max(a.x + a.w, b.x + b.w);
  const float y0 = std::min(a.y, b.y), y1 = std::max(a.y + a.h, b.y + b.h);
  const float innerX0 = std::max(a.x, b.x) + k, innerX1 = std::min(a.x + a.w, b.x + b.w) - k;
  const float innerY0 = std::max(a.y, b.y) + k, innerY1 = std::min(a.y + a.h, b.y + b.h) - k;
  // Narrower than the bands' slack between them: the whole of both is no dearer.
  if (innerX1 - innerX0 < 4 * kSlack || innerY1 - innerY0 < 4 * kSlack) return bands;
  if (a.x != b.x || a.w != b.w) {
    bands.Add(Span(x0, y0, innerX0, y1));
    bands.Add(Span(innerX1, y0, x1, y1));
  }
  if (a.y != b.y || a.h != b.h) {
    bands.Add(Span(x0, y0, x1, innerY0));
    bands.Add(Span(x0, innerY1, x1, y1));
  }
  return bands;
}

// Where a bar whose share changed can differ: between the old and the new edge of its fill.
Rect RefilledStrip(const FrameSignature::Element& a, const FrameSignature::Element& b) {
  const Rect& r = b.pixels;
  const Rect was = FilledPart(r, a.fill, a.direction);
  const Rect is = FilledPart(r, b.fill, b.direction);
  if (b.direction == FillBar::Direction::BottomToTop) {
    return Span(r.x, std::min(was.y, is.y), r.x + r.w, std::max(was.y, is.y));
  }
  const float wasEnd = was.x + was.w, isEnd = is.x + is.w;
  return Span(std::min(wasEnd, isEnd), r.y, std::max(wasEnd, isEnd), r.y + r.h);
}

// All that an element draws: a label's text where it is known, else its bounds.
Rect Reach(const FrameSignature::Element& e) {
  return e.inked ? e.ink : e.bounds;
}

}  // namespace

ChangedAreas FindChanges(const FrameSignature& before, const FrameSignature& now, int pixelWidth,
                         int pixelHeight) {
  ChangedAreas out;
  const auto& old = before.elements();
  const auto& fresh = now.elements();
  if (!before.SameSetting(now)) {
    out.whole = true;
    return out;
  }
  // Element by element where both frames have one; where one frame has more (the feedback's
  // items come and go at the end), those are changes of their own. An element shown or hidden
  // in the middle shifts the rest, which then all count as changed: more drawn, never less.
  const std::size_t both = std::min(old.size(), fresh.size());
  for (std::size_t i = 0; i < both; ++i) {
    if (now.SameElement(before, i)) continue;
    switch (now.HowChanged(before, i)) {
      case FrameSignature::Change::Moved: {
        const Bands bands = MovedBands(old[i].pixels, fresh[i].pixels, fresh[i].corner);
        if (bands.count == 0) break;
        for (std::size_t b = 0; b < bands.count; ++b) Take(out.areas, bands.rects[b]);
        continue;
      }
      case FrameSignature::Change::Refilled:
        Take(out.areas, RefilledStrip(old[i], fresh[i]));
        continue;
      case FrameSignature::Change::Other:
        break;
    }
    Take(out.areas, Reach(old[i]));
    Take(out.areas, Reach(fresh[i]));
  }
  for (std::size_t i = both; i < old.size(); ++i) Take(out.areas, Reach(old[i]));
  for (std::size_t i = both; i < fresh.size(); ++i) Take(out.areas, Reach(fresh[i]));
  // Too many: the two that waste least when joined are joined, until few enough are left.
  while (out.areas.size() > kMostAreas) {
    std::size_t first = 0, second = 1;
    float leastWaste = -1;
    for (std::size_t i = 0; i < out.areas.size(); ++i) {
      for (std::size_t j = i + 1; j < out.areas.size(); ++j) {
        const Rect& a = out.areas[i];
        const Rect& b = out.areas[j];
        const Rect u = Union(a, b);
        const float waste = u.w * u.h - a.w * a.h - b.w * b.h;
        if (leastWaste < 0 || waste < leastWaste) {
          leastWaste = waste;
          first = i;
          second = j;
        }
      }
    }
    const Rect joined = Union(out.areas[first], out.areas[second]);
    out.areas.erase(out.areas.begin() + static_cast<std::ptrdiff_t>(second));
    out.areas.erase(out.areas.begin() + static_cast<std::ptrdiff_t>(first));
    Take(out.areas, joined);
  }
  // What cannot be drawn in part is drawn whole, which may reach further elements of its kind.
  // Unchanged elements draw as they did, so the last drawing tells which those are.
  for (bool grew = true; grew;) {
    grew = false;
    for (const FrameSignature::Element& e : old) {
      if (e.clipsExactly) continue;
      for (const Rect& a : out.areas) {
        if (a.Overlaps(e.bounds)) {
          grew = Take(out.areas, e.bounds) || grew;
          break;
        }
      }
    }
  }
  const Rect screen{0, 0, static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)};
  float covered = 0;
  for (Rect& a : out.areas) {
    const float x0 = std::max(a.x, 0.0f);
    const float y0 = std::max(a.y, 0.0f);
    const float x1 = std::min(a.x + a.w, screen.w);
    const float y1 = std::min(a.y + a.h, screen.h);
    a = Rect{x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
    covered += a.w * a.h;
  }
  std::erase_if(out.areas, [](const Rect& a) { return a.w <= 0 || a.h <= 0; });
  if (covered > kMostSharePart * screen.w * screen.h) {
    out.whole = true;
    out.areas.clear();
  }
  return out;
}

}  // namespace turf::render
