/*
 * Draws plain and rounded rectangles through an SDL renderer. A rounded fill snaps its edges,
 * paints three bands through the solid filler or a plain fill, then copies four quarters of a
 * cached disc into the corners. Discs are made on first use and belong to the RoundedRects, which
 * has to be destroyed before its renderer.
 */
#include "app/Shapes.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app/SolidFill.h"
#include "art/Canvas.h"

namespace turf::app {

namespace {

// Halves go to the even number in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int Snap(float v) {
  return static_cast<int>(std::lrint(v));
}

void SetDrawColor(SDL_Renderer* renderer, Color color) {
  SDL_SetRenderDrawBlendMode(renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
}

void FillPixels(SDL_Renderer* renderer, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  const SDL_Rect rect{x, y, w, h};
  SDL_RenderFillRect(renderer, &rect);
}

}  // namespace

void FillRect(SDL_Renderer* renderer, const Rect& r, Color color) {
  if (!color.visible()) return;
  SetDrawColor(renderer, color);
  const SDL_FRect rect{r.x, r.y, r.w, r.h};
  SDL_RenderFillRectF(renderer, &rect);
}

RoundedRects::~RoundedRects() {
  Clear();
}

void RoundedRects::Clear() {
  for (auto& [radius, texture] : discs_) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
  }
  discs_.clear();
}

SDL_Texture* RoundedRects::Disc(int radius) {
  if (auto it = discs_.find(radius); it != discs_.end()) return it->second;
  // This destroys every disc, so a pointer from an earlier call must not be kept across this one.
  if (discs_.size() >= kMaxDiscs) Clear();
  const int size = 2 * radius;
  render::Canvas canvas(size, size);
  const float centre = static_cast<float>(radius);
  canvas.FillCircle(centre, centre, centre, Color{255, 255, 255, 255});
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, size, size);
  if (texture != nullptr) {
    SDL_UpdateTexture(texture, nullptr, canvas.data(), canvas.pitch());
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++created_;
  }
  // A failure is stored as null as well, so it is not tried again on every fill; Fill then draws
  // square corners.
  discs_.emplace(radius, texture);
  return texture;
}

void RoundedRects::Pixels(int x, int y, int w, int h, Color color) {
  if (color.a == 255 && solid_ != nullptr && solid_->Fill(x, y, w, h, color)) return;
  SetDrawColor(renderer_, color);
  FillPixels(renderer_, x, y, w, h);
}

void RoundedRects::Fill(const Rect& r, float radius, Color color) {
  if (!color.visible()) return;
  // Whole pixels, so the corners meet the straight parts without a seam or an overlap (which
  // a translucent colour would show).
  const int x0 = Snap(r.x);
  const int y0 = Snap(r.y);
  // The far edge is snapped rather than the width, so neighbours sharing an edge meet exactly: x
  // 0.4 with width 10.2 ends at 10.6, giving 11 pixels where rounding the width would give 10.
  const int w = Snap(r.x + r.w) - x0;
  const int h = Snap(r.y + r.h) - y0;
  if (w <= 0 || h <= 0) return;
  // Half the shorter side is the limit: 20 by 9 with radius 8 gets corners of 4, leaving one row
  // for the middle band.
  const int k = std::min({Snap(radius), w / 2, h / 2});
  SDL_Texture* disc = k >= 1 ? Disc(k) : nullptr;
  if (disc == nullptr) {
    Pixels(x0, y0, w, h, color);
    return;
  }
  Pixels(x0 + k, y0, w - 2 * k, k, color);
  Pixels(x0, y0 + k, w, h - 2 * k, color);
  Pixels(x0 + k, y0 + h - k, w - 2 * k, k, color);
  // The tint stays on the shared texture, so it is set again for each fill.
  SDL_SetTextureColorMod(disc, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(disc, color.a);
  const int right = x0 + w - k;
  const int bottom = y0 + h - k;
  const SDL_Rect quarters[4][2] = {
      {{0, 0, k, k}, {x0, y0, k, k}},
      {{k, 0, k, k}, {right, y0, k, k}},
      {{0, k, k, k}, {x0, bottom, k, k}},
      {{k, k, k, k}, {right, bottom, k, k}},
  };
  for (const auto& [source, target] : quarters) SDL_RenderCopy(renderer_, disc, &source, &target);
}

}  // namespace turf::app
