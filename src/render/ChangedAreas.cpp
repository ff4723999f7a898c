#include "render/ChangedAreas.h"

#include <algorithm>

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
    Take(out.areas, old[i].bounds);
    Take(out.areas, fresh[i].bounds);
  }
  for (std::size_t i = both; i < old.size(); ++i) Take(out.areas, old[i].bounds);
  for (std::size_t i = both; i < fresh.size(); ++i) Take(out.areas, fresh[i].bounds);
  if (out.areas.size() > kMostAreas) {
    Rect all = out.areas.front();
    for (const Rect& a : out.areas) all = Union(all, a);
    out.areas.assign(1, all);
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
