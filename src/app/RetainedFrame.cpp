/*
 * Keeps the last drawn picture in a target texture and redraws only what differs from it. Show
 * takes the new frame into next_, compares it with kept_, draws the changes into texture_ and
 * copies them to the output. valid_ says whether kept_ still describes the texture, and
 * outputCurrent_ whether the output already holds the same picture. When there is no usable
 * texture, each changed frame is drawn straight to the output.
 */
#include "app/RetainedFrame.h"

#include <SDL.h>

#include <string_view>
#include <utility>

#include "app/OutputFormat.h"
#include "app/TextCache.h"
#include "render/ChangedAreas.h"

namespace turf::app {

RetainedFrame::RetainedFrame(SDL_Renderer* renderer, SceneRenderer& scene)
    : renderer_(renderer), scene_(scene) {
  SDL_RendererInfo info{};
  // The software renderer draws into a surface whose pixels survive a present. With other
  // renderers the back buffer must be taken as lost, so the picture is copied whole each time.
  outputKeeps_ = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
                 info.name != nullptr && std::string_view(info.name) == "software";
}

RetainedFrame::~RetainedFrame() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

bool RetainedFrame::Fit(int width, int height) {
  if (texture_ != nullptr && width == width_ && height == height_) return true;
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  // A new texture has no defined content, so kept_ no longer describes it and the next drawing
  // must be whole.
  valid_ = false;
  width_ = width;
  height_ = height;
  texture_ = width > 0 && height > 0 ? SDL_CreateTexture(renderer_, OutputFormat(renderer_),
                                                         SDL_TEXTUREACCESS_TARGET, width, height)
                                     : nullptr;
  if (texture_ == nullptr) return false;
  // The texture matches the output in size and is copied pixel for pixel, with no blending or
  // smoothing.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  return true;
}

bool RetainedFrame::Show(const DrawnFrame& frame, const render::Viewport& view,
                         bool onlyIfChanged) {
  scene_.ForgetStaleText(frame);
  next_.Take(frame, view, &scene_.text());
  const bool fits = Fit(view.pixelWidth, view.pixelHeight);
  // Read after Fit, which clears valid_ when it replaces the texture; an equal frame is then still
  // drawn again.
  redrewLast_ = !valid_ || next_ != kept_;
  if (!redrewLast_) {
    ++reuses_;
    // False tells the caller there is nothing to present. Without onlyIfChanged, an output that
    // may have lost its picture gets it back from the texture.
    if (onlyIfChanged) return false;
    if (!outputCurrent_) CopyWhole();
    return true;
  }
  if (!fits || SDL_SetRenderTarget(renderer_, texture_) != 0) {
    // A renderer without target textures: every frame is drawn, as it always could be.
    valid_ = false;
    outputCurrent_ = false;
    ++wholeRedraws_;
    scene_.Draw(frame, view);
    return true;
  }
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
  // The output must be the target again before the texture is copied, since a texture cannot be
  // copied onto itself. After the swap, kept_ describes what the texture now holds.
  SDL_SetRenderTarget(renderer_, nullptr);
  std::swap(kept_, next_);
  // Without knowing what was drawn scaled, the next change is drawn whole.
  valid_ = kept_.NoteDrawing(scene_.inexact());
  if (changes.whole || !outputCurrent_) {
    CopyWhole();
    return true;
  }
  // Everything outside the areas is on the output as the kept frame has it.
  SDL_RenderSetClipRect(renderer_, nullptr);
  for (const Rect& area : changes.areas) {
    const SDL_Rect at{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.w),
                      static_cast<int>(area.h)};
    // The same rectangle serves as source and destination because the texture and the output share
    // their coordinates.
    SDL_RenderCopy(renderer_, texture_, &at, &at);
  }
  return true;
}

void RetainedFrame::CopyWhole() {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  // Where the output does not keep its pixels this stays false, so each later frame comes through
  // here again.
  outputCurrent_ = outputKeeps_;
}

}  // namespace turf::app
