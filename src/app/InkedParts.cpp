#include "app/InkedParts.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace turf::app {

namespace {

struct Run {
  int x0 = 0;
  int x1 = 0;  // one past the last inked column
};

const Uint32* Row(const SDL_Surface& s, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) +
                                         static_cast<std::ptrdiff_t>(y) * s.pitch);
}

}  // namespace

int InkedParts(SDL_Surface& surface, SDL_Rect* parts, int most) {
  const int w = surface.w;
  const int h = surface.h;
  if (w <= 0 || h <= 0 || most < 1) return 0;
  if (surface.format->BytesPerPixel != 4 || surface.format->Amask == 0 ||
      SDL_LockSurface(&surface) != 0) {
    parts[0] = SDL_Rect{0, 0, w, h};
    return 1;
  }
  // Made once per text texture, never on a frame whose text is unchanged. Row by row, as the
  // pixels lie in memory: each column's first and last inked row.
  const Uint32 alpha = surface.format->Amask;
  std::vector<int> firstRows(static_cast<std::size_t>(w), h);
  std::vector<int> lastRows(static_cast<std::size_t>(w), -1);
  int* first = firstRows.data();
  int* last = lastRows.data();
  for (int y = h - 1; y >= 0; --y) {
    const Uint32* row = Row(surface, y);
    for (int x = 0; x < w; ++x) first[x] = (row[x] & alpha) != 0 ? y : first[x];
  }
  for (int y = 0; y < h; ++y) {
    const Uint32* row = Row(surface, y);
    for (int x = 0; x < w; ++x) last[x] = (row[x] & alpha) != 0 ? y : last[x];
  }
  SDL_UnlockSurface(&surface);
  std::vector<Run> runs;
  for (int x = 0; x < w; ++x) {
    if (last[x] < 0) continue;
    if (!runs.empty() && runs.back().x1 == x) {
      runs.back().x1 = x + 1;
    } else {
      runs.push_back(Run{x, x + 1});
    }
  }
  while (static_cast<int>(runs.size()) > most) {
    // Join the two runs with the narrowest gap: the least empty space blended again.
    std::size_t best = 0;
    for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
      if (runs[i + 1].x0 - runs[i].x1 < runs[best + 1].x0 - runs[best].x1) best = i;
    }
    runs[best].x1 = runs[best + 1].x1;
    runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(best) + 1);
  }
  int count = 0;
  for (const Run& run : runs) {
    int y0 = h;
    int y1 = 0;
    for (int x = run.x0; x < run.x1; ++x) {
      y0 = std::min(y0, first[x]);
      y1 = std::max(y1, last[x] + 1);
    }
    parts[count++] = SDL_Rect{run.x0, y0, run.x1 - run.x0, y1 - y0};
  }
  return count;
}

}  // namespace turf::app
