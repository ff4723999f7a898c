#include "app/SceneRenderer.h"

#include <SDL.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/ArtLibrary.h"
#include "app/Shapes.h"
#include "app/TextCache.h"
#include "render/ElementLayout.h"

namespace turf::app {

namespace {

using render::kButtonCorner;
using render::kInputCorner;
using render::kLetterbox;
using render::kMissingPicture;
using render::kMissingPictureLines;
using render::PixelSize;

SDL_FRect PlaceText(const TextTexture& t, const Rect& box, Label::Align align) {
  const Rect at =
      render::PlaceText(static_cast<float>(t.width), static_cast<float>(t.height), box, align);
  return SDL_FRect{at.x, at.y, at.w, at.h};
}

bool Equal(const SDL_Rect& a, const Rect& b) {
  return static_cast<float>(a.x) == b.x && static_cast<float>(a.y) == b.y &&
         static_cast<float>(a.w) == b.w && static_cast<float>(a.h) == b.h;
}

bool Within(const SDL_Rect& inner, int x0, int y0, int x1, int y1) {
  return inner.x >= x0 && inner.y >= y0 && inner.x + inner.w <= x1 && inner.y + inner.h <= y1;
}

// The whole pixels a backdrop picture is copied to (see DrawPicture).
SDL_Rect Snapped(const Rect& r) {
  const int x0 = static_cast<int>(std::lrint(r.x));
  const int y0 = static_cast<int>(std::lrint(r.y));
  return SDL_Rect{x0, y0, static_cast<int>(std::lrint(r.x + r.w)) - x0,
                  static_cast<int>(std::lrint(r.y + r.h)) - y0};
}

}  // namespace

bool SceneRenderer::Reaches(const Rect& r) const {
  // Two pixels of slack each way: whichever way a call snaps or cuts its rectangle to whole
  // pixels, it stays within them.
  return !SDL_RectEmpty(&reach_) && std::floor(r.x) - 2 < static_cast<float>(reach_.x + reach_.w) &&
         std::ceil(r.x + r.w) + 2 > static_cast<float>(reach_.x) &&
         std::floor(r.y) - 2 < static_cast<float>(reach_.y + reach_.h) &&
         std::ceil(r.y + r.h) + 2 > static_cast<float>(reach_.y);
}

void SceneRenderer::CopyTinted(const TextTexture& text, const SDL_FRect& target, Color tint) {
  if (!Reaches(Rect{target.x, target.y, target.w, target.h})) return;
  // Text textures are white: drawn in the text's colour.
  SDL_SetTextureColorMod(text.texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(text.texture, tint.a);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const bool unscaled = target.w == static_cast<float>(text.width) &&
                        target.h == static_cast<float>(text.height) && target.x >= 0 &&
                        target.y >= 0 && target.x + target.w <= static_cast<float>(outW) &&
                        target.y + target.h <= static_cast<float>(outH);
  if (!unscaled) {
    SDL_RenderCopyF(renderer_, text.texture, nullptr, &target);
    return;
  }
  // Copied pixel for pixel and wholly inside the target, the texture lands at the whole pixel
  // its corner is cut to; its inked parts alone, placed from that pixel, land where they lie
  // in it, and the transparent rest would blend to what is there already.
  const int x = static_cast<int>(target.x);
  const int y = static_cast<int>(target.y);
  for (int i = 0; i < text.inkedCount; ++i) {
    const SDL_Rect& part = text.inked[static_cast<std::size_t>(i)];
    const SDL_Rect at{x + part.x, y + part.y, part.w, part.h};
    if (Reaches(Rect{static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.w),
                     static_cast<float>(at.h)})) {
      SDL_RenderCopy(renderer_, text.texture, &part, &at);
    }
  }
}

void SceneRenderer::Rounded(const Rect& r, float radius, Color color) {
  if (Reaches(r)) rounded_.Fill(r, radius, color);
}

SDL_Texture* SceneRenderer::Backdrop(std::string_view picture, const SDL_Rect& at) {
  if (picture.empty() || !art_.Opaque(picture)) return nullptr;
  return art_.Fitted(picture, at.w, at.h);
}

bool SceneRenderer::BackdropCovers(std::string_view picture, const Rect& r, const SDL_Rect& clip) {
  const SDL_Rect at = Snapped(r);
  return Within(clip, at.x, at.y, at.x + at.w, at.y + at.h) && Backdrop(picture, at) != nullptr;
}

bool SceneRenderer::PaintsOver(const DrawnItem& item, const Rect& r, const SDL_Rect& clip) {
  switch (item.kind()) {
    case ElementKind::Picture: {
      return BackdropCovers(item.as<ElementKind::Picture>().picture, r, clip);
    }
    case ElementKind::Panel: {
      const PanelLook& panel = item.as<ElementKind::Panel>();
      if (BackdropCovers(panel.picture, r, clip)) return true;
      if (panel.color.a != 255) return false;
      // As RoundedRects::Fill lays it: whole pixels, opaque, and solid but for the corner
      // squares.
      const SDL_Rect at = Snapped(r);
      if (at.w <= 0 || at.h <= 0) return false;
      const int k =
          std::max(0, std::min({static_cast<int>(std::lrint(panel.cornerRadius * view_.scale)),
                                at.w / 2, at.h / 2}));
      const int x1 = at.x + at.w;
      const int y1 = at.y + at.h;
      return Within(clip, at.x + k, at.y, x1 - k, y1) || Within(clip, at.x, at.y + k, x1, y1 - k);
    }
    case ElementKind::Fill:
    case ElementKind::Button:
    case ElementKind::Input:
    case ElementKind::Label:
    case ElementKind::Audio:
      return false;
  }
  return false;
}

void SceneRenderer::ForgetStaleText(const DrawnFrame& frame) {
  if (frame.generation != generation_) {
    // Objects were destroyed: textures keyed by their addresses must not be found again.
    text_.Clear();
    generation_ = frame.generation;
  }
}

void SceneRenderer::Draw(const DrawnFrame& drawn, const render::Viewport& view, const Rect* area) {
  ForgetStaleText(drawn);
  view_ = view;

  const Rect frame = view.Frame();
  SDL_Rect clip{static_cast<int>(std::lrint(frame.x)), static_cast<int>(std::lrint(frame.y)),
                static_cast<int>(std::lrint(frame.w)), static_cast<int>(std::lrint(frame.h))};
  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Rect frameClip = clip;
  if (area != nullptr) {
    const SDL_Rect only{static_cast<int>(area->x), static_cast<int>(area->y),
                        static_cast<int>(area->w), static_cast<int>(area->h)};
    SDL_Rect inside{};  // stays empty for an area of the letterbox alone: nothing drawn
    SDL_IntersectRect(&frameClip, &only, &inside);
    clip = inside;
  }
  // Whatever lies under a later element that paints every pixel of the clip opaquely cannot
  // show. It is still walked, clipped to nothing, so the text digest and the scaled marks come
  // out as from a whole drawing; only its pixels are spared (the full-screen shade and the
  // backdrop's own colour under a battle's picture, most of all).
  std::size_t cover = kNoCover;
  if (!SDL_RectEmpty(&clip)) {
    for (std::size_t i = 0; i < drawn.items.size(); ++i) {
      if (PaintsOver(drawn.items[i], view_.ToPixels(drawn.items[i].rect), clip)) cover = i;
    }
  }
  if (area == nullptr) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (!solid_.Fill(0, 0, w, h, kLetterbox)) {
      SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, 255);
      SDL_RenderClear(renderer_);
    }
  } else if (cover == kNoCover || !Equal(clip, *area)) {
    // Unclipped as yet: only this area is cleared, and only it drawn.
    Paint(*area, kLetterbox);
  }
  clip_ = clip;
  const SDL_Rect nothing{clip.x, clip.y, 0, 0};
  reach_ = cover == kNoCover || cover == 0 ? clip : nothing;
  SDL_RenderSetClipRect(renderer_, &reach_);
  digest_ = 1469598103934665603ULL;
  inexact_.clear();
  for (std::size_t i = 0; i < drawn.items.size(); ++i) {
    if (i == cover && cover != 0) {
      reach_ = clip;
      SDL_RenderSetClipRect(renderer_, &clip);
    }
    squeezed_ = false;
    const DrawnItem& item = drawn.items[i];
    if (DrawItem(item, view_.ToPixels(item.rect))) inexact_.push_back(squeezed_);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  reach_ = SDL_Rect{};
}

bool SceneRenderer::DrawItem(const DrawnItem& item, const Rect& r) {
  switch (item.kind()) {
    case ElementKind::Panel:
      DrawPanel(item.as<ElementKind::Panel>(), r);
      return true;
    case ElementKind::Fill:
      DrawFill(item.as<ElementKind::Fill>(), r);
      return true;
    case ElementKind::Picture:
      DrawPicture(item.as<ElementKind::Picture>().picture, r);
      return true;
    case ElementKind::Button:
      DrawButton(item.as<ElementKind::Button>(), r);
      return true;
    case ElementKind::Input:
      DrawInput(item, r);
      return true;
    case ElementKind::Label:
      DrawLabel(item, r);
      return true;
    case ElementKind::Audio:
      return false;  // heard, not seen
  }
  return false;
}

void SceneRenderer::Fill(const Rect& r, Color color) {
  if (Reaches(r)) Paint(r, color);
}

void SceneRenderer::Paint(const Rect& r, Color color) {
  if (color.a == 255) {
    // Whole pixels as the software renderer takes a rectangle: cut towards zero, never empty.
    const int w = std::max(static_cast<int>(r.w), 1);
    const int h = std::max(static_cast<int>(r.h), 1);
    if (solid_.Fill(static_cast<int>(r.x), static_cast<int>(r.y), w, h, color)) return;
  }
  FillRect(renderer_, r, color);
}

void SceneRenderer::DrawPanel(const PanelLook& panel, const Rect& r) {
  // A backdrop over all that is drawn of the panel hides its colour.
  if (panel.color.visible() && !BackdropCovers(panel.picture, r, clip_)) {
    Rounded(r, panel.cornerRadius * view_.scale, panel.color);
  }
  if (!panel.picture.empty()) DrawPicture(panel.picture, r);
}

void SceneRenderer::DrawFill(const FillLook& bar, const Rect& r) {
  Fill(r, bar.back);
  const float share = bar.fill;
  if (share <= 0) return;
  Fill(render::FilledPart(r, share, bar.direction), bar.front);
}

void SceneRenderer::DrawPicture(std::string_view picture, const Rect& r) {
  if (picture.empty()) return;
  {
    // A backdrop: made once at the size it covers, then copied without scaling or blending.
    const SDL_Rect at = Snapped(r);
    if (SDL_Texture* fitted = Backdrop(picture, at)) {
      if (Reaches(r)) SDL_RenderCopy(renderer_, fitted, nullptr, &at);
      return;
    }
  }
  squeezed_ = true;  // scaled, or crossed by lines
  if (SDL_Texture* texture = art_.Get(picture)) {
    const SDL_FRect at{r.x, r.y, r.w, r.h};
    const SDL_Rect source = SourceOf(texture, r);
    if (Reaches(r)) SDL_RenderCopyF(renderer_, texture, &source, &at);
    return;
  }
  if (!Reaches(r)) return;
  // A picture the program cannot paint yet: a plain crossed box, so the screen still works.
  Fill(r, kMissingPicture);
  SDL_SetRenderDrawColor(renderer_, kMissingPictureLines.r, kMissingPictureLines.g,
                         kMissingPictureLines.b, 255);
  SDL_RenderDrawLineF(renderer_, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1);
  SDL_RenderDrawLineF(renderer_, r.x + r.w - 1, r.y, r.x, r.y + r.h - 1);
}

void SceneRenderer::DrawButton(const ButtonLook& button, const Rect& r) {
  Rounded(r, kButtonCorner * view_.scale, button.color);
}

void SceneRenderer::DrawInput(const DrawnItem& item, const Rect& r) {
  const InputLook& input = item.as<ElementKind::Input>();
  Rounded(r, kInputCorner * view_.scale, input.color);
  const int px = PixelSize(input.size, view_.scale);
  const Rect box = render::InputTextBox(r, view_.scale);
  const bool empty = input.text.empty();
  Color color = input.textColor;
  const TextTexture* drawn = nullptr;
  if (!empty) {
    drawn = &text_.ForText(item.element, input.text, px, false);
    Note(item.element, std::hash<std::string_view>{}(input.text), px);
  } else if (!input.placeholder.empty()) {
    // A key of its own for the placeholder's texture, inside the element so no other has it.
    const void* key = reinterpret_cast<const char*>(item.element) + 1;
    drawn = &text_.ForText(key, input.placeholder, px, false);
    Note(key, std::hash<std::string_view>{}(input.placeholder), px);
    color = render::PlaceholderColor(color);
  }
  Rect placed{};
  bool placedText = false;
  if (drawn != nullptr && drawn->texture != nullptr) {
    const SDL_FRect at = PlaceText(*drawn, box, Label::Align::Left);
    squeezed_ = squeezed_ || static_cast<float>(drawn->width) > box.w;
    CopyTinted(*drawn, at, color);
    placed = Rect{at.x, at.y, at.w, at.h};
    placedText = !empty;
  }
  if (input.caretShown) {
    Fill(render::CaretRect(r, box, placedText ? &placed : nullptr, view_.scale), input.textColor);
  }
}

void SceneRenderer::DrawLabel(const DrawnItem& item, const Rect& r) {
  const LabelLook& label = item.as<ElementKind::Label>();
  if (label.text.empty()) return;
  const int px = PixelSize(label.size, view_.scale);
  if (px < 1) return;
  const TextTexture& t = text_.ForLabel(item, px);
  Note(item.element, item.revision, px);
  if (t.texture == nullptr) return;
  squeezed_ = static_cast<float>(t.width) > r.w;
  CopyTinted(t, PlaceText(t, r, label.align), label.color);
}

void SceneRenderer::Note(const void* owner, std::uint64_t value, int pixelSize) {
  for (std::uint64_t part : {static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(owner)),
                             value, static_cast<std::uint64_t>(pixelSize)}) {
    digest_ = (digest_ ^ part) * 1099511628211ULL;
  }
}

}  // namespace turf::app
