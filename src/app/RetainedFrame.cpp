#include "app/RetainedFrame.h"

#include <SDL.h>

#include <utility>

#include "app/OutputFormat.h"
#include "app/TextCache.h"
#include "render/ChangedAreas.h"

namespace turf::app {

RetainedFrame::~RetainedFrame() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

bool RetainedFrame::Fit(int width, int height) {
  if (texture_ != nullptr && width == width_ && height == height_) return true;
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  valid_ = false;
  width_ = width;
  height_ = height;
  texture_ = width > 0 && height > 0 ? SDL_CreateTexture(renderer_, OutputFormat(renderer_),
                                                         SDL_TEXTUREACCESS_TARGET, width, height)
                                     : nullptr;
  if (texture_ == nullptr) return false;
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  return true;
}

bool RetainedFrame::Show(const DrawnFrame& frame, const render::Viewport& view,
                         bool onlyIfChanged) {
  scene_.ForgetStaleText(frame);
  next_.Take(frame, view, &scene_.text());
  const bool fits = Fit(view.pixelWidth, view.pixelHeight);
  redrewLast_ = !valid_ || next_ != kept_;
  if (!redrewLast_) {
    ++reuses_;
    if (onlyIfChanged) return false;
  } else if (!fits || SDL_SetRenderTarget(renderer_, texture_) != 0) {
    // A renderer without target textures: every frame is drawn, as it always could be.
    valid_ = false;
    ++wholeRedraws_;
    scene_.Draw(frame, view);
    return true;
  } else {
    const render::ChangedAreas changes =
        valid_ ? render::FindChanges(kept_, next_, view.pixelWidth, view.pixelHeight)
               : render::ChangedAreas{true, {}};
    if (changes.whole) {
      ++wholeRedraws_;
      scene_.Draw(frame, view);
    } else {
      ++partRedraws_;
      for (const Rect& area : changes.areas) scene_.Draw(frame, view, &area);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    std::swap(kept_, next_);
    // Without knowing what was drawn scaled, the next change is drawn whole.
    valid_ = kept_.NoteDrawing(scene_.inexact());
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  return true;
}

}  // namespace turf::app
