#include "app/Shapes.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace turf::app {

namespace {

constexpr int kArcSteps = 8;  // per corner

SDL_Color ToSdl(Color c, std::uint8_t alpha) { return SDL_Color{c.r, c.g, c.b, alpha}; }

}  // namespace

void FillRect(SDL_Renderer* renderer, const Rect& r, Color color) {
  if (!color.visible()) return;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
  const SDL_FRect rect{r.x, r.y, r.w, r.h};
  SDL_RenderFillRectF(renderer, &rect);
}

void FillRoundedRect(SDL_Renderer* renderer, const Rect& r, float radius, Color color) {
  radius = std::min({radius, r.w / 2, r.h / 2});
  if (radius < 1.0f) {
    FillRect(renderer, r, color);
    return;
  }
  if (!color.visible()) return;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  // The outline of the shape, corner arcs clockwise from the top left; each point also gets a
  // twin one pixel further out, fully transparent, for the soft edge.
  const float cx[4] = {r.x + radius, r.x + r.w - radius, r.x + r.w - radius, r.x + radius};
  const float cy[4] = {r.y + radius, r.y + radius, r.y + r.h - radius, r.y + r.h - radius};
  std::vector<SDL_Vertex> v;
  v.reserve(1 + 2 * 4 * (kArcSteps + 1));
  const float mx = r.x + r.w / 2;
  const float my = r.y + r.h / 2;
  v.push_back(SDL_Vertex{SDL_FPoint{mx, my}, ToSdl(color, color.a), SDL_FPoint{0, 0}});
  for (int corner = 0; corner < 4; ++corner) {
    for (int s = 0; s <= kArcSteps; ++s) {
      const float a = 3.14159265f * (1.0f + 0.5f * static_cast<float>(corner) +
                                     0.5f * static_cast<float>(s) / kArcSteps);
      const float dx = std::cos(a);
      const float dy = std::sin(a);
      const float inner = radius - 0.5f;
      const float outer = radius + 0.5f;
      v.push_back(SDL_Vertex{SDL_FPoint{cx[corner] + dx * inner, cy[corner] + dy * inner},
                             ToSdl(color, color.a), SDL_FPoint{0, 0}});
      v.push_back(SDL_Vertex{SDL_FPoint{cx[corner] + dx * outer, cy[corner] + dy * outer},
                             ToSdl(color, 0), SDL_FPoint{0, 0}});
    }
  }
  const int ring = static_cast<int>(v.size() - 1) / 2;
  std::vector<int> indices;
  indices.reserve(static_cast<std::size_t>(ring) * 9);
  for (int i = 0; i < ring; ++i) {
    const int in0 = 1 + 2 * i;
    const int out0 = in0 + 1;
    const int in1 = 1 + 2 * ((i + 1) % ring);
    const int out1 = in1 + 1;
    indices.insert(indices.end(), {0, in0, in1, in0, out0, out1, in0, out1, in1});
  }
  SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

}  // namespace turf::app
