#include "app/SceneRenderer.h"

#include <SDL.h>

#include <cmath>
#include <functional>

#include "app/ArtLibrary.h"
#include "app/SceneWalk.h"
#include "app/Shapes.h"
#include "app/TextCache.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/FillBar.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Panel.h"
#include "platform/PictureElement.h"
#include "platform/TextInput.h"

namespace turf::app {

namespace {

constexpr Color kLetterbox{6, 5, 9, 255};
constexpr Color kPlaceholder{92, 92, 100, 255};
constexpr Color kPlaceholderLines{60, 60, 66, 255};
constexpr float kButtonCorner = 14;  // reference units
constexpr float kInputCorner = 10;
constexpr float kInputPadding = 18;

int PixelSize(float referenceSize, float scale) {
  return static_cast<int>(std::lrint(referenceSize * scale));
}

void CopyTinted(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                const SDL_FRect& target, Color tint) {
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  SDL_RenderCopyF(renderer, texture, source, &target);
}

// Text fitted into a box: its own size unless too wide, then scaled down to the box's width.
SDL_FRect PlaceText(const TextTexture& t, const Rect& box, Label::Align align) {
  float w = static_cast<float>(t.width);
  float h = static_cast<float>(t.height);
  if (w > box.w && w > 0) {
    h *= box.w / w;
    w = box.w;
  }
  float x = box.x + (box.w - w) / 2;
  if (align == Label::Align::Left) x = box.x;
  if (align == Label::Align::Right) x = box.x + box.w - w;
  return SDL_FRect{std::round(x), std::round(box.y + (box.h - h) / 2), w, h};
}

}  // namespace

void SceneRenderer::Draw(const Engine& engine, const Viewport& view, const Pointer& pointer,
                         const Rect* area) {
  if (engine.generation() != generation_) {
    // Objects were destroyed: textures keyed by their addresses must not be found again.
    text_.Clear();
    generation_ = engine.generation();
  }
  engine_ = &engine;
  view_ = view;
  hovered_ = pointer.inside ? engine.HitTest(pointer.x, pointer.y) : nullptr;
  pointerDown_ = pointer.down;

  const Rect frame = view.Frame();
  SDL_Rect clip{static_cast<int>(std::lrint(frame.x)), static_cast<int>(std::lrint(frame.y)),
                static_cast<int>(std::lrint(frame.w)), static_cast<int>(std::lrint(frame.h))};
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (area == nullptr) {
    SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, 255);
    SDL_RenderClear(renderer_);
  } else {
    // Clearing ignores the clipping: only this area is cleared, and only it drawn.
    const SDL_Rect only{static_cast<int>(area->x), static_cast<int>(area->y),
                        static_cast<int>(area->w), static_cast<int>(area->h)};
    FillRect(renderer_, *area, kLetterbox);
    SDL_Rect inside{};  // stays empty for an area of the letterbox alone: nothing drawn
    SDL_IntersectRect(&clip, &only, &inside);
    clip = inside;
  }
  SDL_RenderSetClipRect(renderer_, &clip);
  digest_ = 1469598103934665603ULL;
  inexact_.clear();
  WalkDrawn(engine, [this](const Component& c, const Rect& reference) {
    squeezed_ = false;
    if (DrawElement(c, view_.ToPixels(reference))) inexact_.push_back(squeezed_);
  });
  SDL_RenderSetClipRect(renderer_, nullptr);
}

bool SceneRenderer::DrawElement(const Component& e, const Rect& r) {
  if (auto* panel = dynamic_cast<const Panel*>(&e)) {
    DrawPanel(*panel, r);
  } else if (auto* bar = dynamic_cast<const FillBar*>(&e)) {
    DrawFill(*bar, r);
  } else if (auto* picture = dynamic_cast<const PictureElement*>(&e)) {
    DrawPicture(picture->picture, r, picture->tint);
  } else if (auto* button = dynamic_cast<const Button*>(&e)) {
    DrawButton(*button, r);
  } else if (auto* input = dynamic_cast<const TextInput*>(&e)) {
    DrawInput(*input, r);
  } else if (auto* label = dynamic_cast<const Label*>(&e)) {
    DrawLabel(*label, r);
  } else {
    return false;  // not a screen element
  }
  return true;
}

void SceneRenderer::DrawPanel(const Panel& panel, const Rect& r) {
  if (panel.color.visible()) {
    rounded_.Fill(r, panel.cornerRadius * view_.scale, panel.color);
  }
  if (!panel.picture.empty()) DrawPicture(panel.picture, r, Color{255, 255, 255, 255});
}

void SceneRenderer::DrawFill(const FillBar& bar, const Rect& r) {
  FillRect(renderer_, r, bar.back);
  const float share = bar.fill();
  if (share <= 0) return;
  Rect filled = r;
  if (bar.direction == FillBar::Direction::LeftToRight) {
    filled.w = r.w * share;
  } else {
    filled.h = r.h * share;
    filled.y = r.y + r.h - filled.h;
  }
  SDL_Texture* texture = bar.frontPicture.empty() ? nullptr : art_.Get(bar.frontPicture.name);
  if (texture == nullptr) {
    FillRect(renderer_, filled, bar.front);
    return;
  }
  // The picture is not squeezed: only the filled share of it shows.
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  SDL_Rect source{0, 0, tw, th};
  if (bar.direction == FillBar::Direction::LeftToRight) {
    source.w = static_cast<int>(std::lrint(static_cast<float>(tw) * share));
  } else {
    source.h = static_cast<int>(std::lrint(static_cast<float>(th) * share));
    source.y = th - source.h;
  }
  CopyTinted(renderer_, texture, &source, SDL_FRect{filled.x, filled.y, filled.w, filled.h},
             Color{255, 255, 255, 255});
  squeezed_ = true;
}

void SceneRenderer::DrawPicture(const Picture& picture, const Rect& r, Color tint) {
  if (picture.empty()) return;
  if (tint.a == 255 && art_.Opaque(picture.name)) {
    // A backdrop: made once at the size it covers, then copied without scaling or blending.
    const int x0 = static_cast<int>(std::lrint(r.x));
    const int y0 = static_cast<int>(std::lrint(r.y));
    const SDL_Rect at{x0, y0, static_cast<int>(std::lrint(r.x + r.w)) - x0,
                      static_cast<int>(std::lrint(r.y + r.h)) - y0};
    if (SDL_Texture* fitted = art_.Fitted(picture.name, at.w, at.h)) {
      SDL_SetTextureColorMod(fitted, tint.r, tint.g, tint.b);
      SDL_RenderCopy(renderer_, fitted, nullptr, &at);
      return;
    }
  }
  squeezed_ = true;  // scaled, or crossed by lines
  if (SDL_Texture* texture = art_.Get(picture.name)) {
    CopyTinted(renderer_, texture, nullptr, SDL_FRect{r.x, r.y, r.w, r.h}, tint);
    return;
  }
  // A picture the program cannot paint yet: a plain crossed box, so the screen still works.
  FillRect(renderer_, r, kPlaceholder);
  SDL_SetRenderDrawColor(renderer_, kPlaceholderLines.r, kPlaceholderLines.g, kPlaceholderLines.b,
                         255);
  SDL_RenderDrawLineF(renderer_, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1);
  SDL_RenderDrawLineF(renderer_, r.x + r.w - 1, r.y, r.x, r.y + r.h - 1);
}

void SceneRenderer::DrawButton(const Button& button, const Rect& r) {
  Color color = button.color;
  if (!button.pressable) {
    color = button.disabledColor;
  } else if (hovered_ == &button) {
    color = pointerDown_ ? button.pressedColor : button.hoverColor;
  }
  rounded_.Fill(r, kButtonCorner * view_.scale, color);
}

void SceneRenderer::DrawInput(const TextInput& input, const Rect& r) {
  rounded_.Fill(r, kInputCorner * view_.scale, input.color);
  const int px = PixelSize(input.size, view_.scale);
  const float pad = kInputPadding * view_.scale;
  const Rect box{r.x + pad, r.y, r.w - 2 * pad, r.h};
  const bool empty = input.text().empty();
  Color color = input.textColor;
  const TextTexture* drawn = nullptr;
  if (!empty) {
    drawn = &text_.ForText(&input, input.text(), px, false);
    Note(&input, std::hash<std::string>{}(input.text()), px);
  } else if (!input.placeholder.empty()) {
    drawn = &text_.ForText(&input.placeholder, input.placeholder, px, false);
    Note(&input.placeholder, std::hash<std::string>{}(input.placeholder), px);
    color.a = static_cast<std::uint8_t>(color.a * 2 / 5);
  }
  float caretX = box.x;
  if (drawn != nullptr && drawn->texture != nullptr) {
    const SDL_FRect at = PlaceText(*drawn, box, Label::Align::Left);
    squeezed_ = squeezed_ || static_cast<float>(drawn->width) > box.w;
    CopyTinted(renderer_, drawn->texture, nullptr, at, color);
    if (!empty) caretX = at.x + at.w + 2 * view_.scale;
  }
  // The caret blinks on game time, so a screenshot of a given frame always looks the same.
  const bool focused = engine_->focusedInput() == &input && input.IsLive();
  if (focused && std::fmod(engine_->gameTime(), 1.0) < 0.6) {
    const float h = r.h * 0.6f;
    FillRect(renderer_, Rect{caretX, r.y + (r.h - h) / 2, std::max(2.0f, 3 * view_.scale), h},
             input.textColor);
  }
}

void SceneRenderer::DrawLabel(const Label& label, const Rect& r) {
  if (label.text().empty()) return;
  const int px = PixelSize(label.size, view_.scale);
  if (px < 1) return;
  const TextTexture& t = text_.ForLabel(label, px);
  Note(&label, label.revision(), px);
  if (t.texture == nullptr) return;
  squeezed_ = static_cast<float>(t.width) > r.w;
  CopyTinted(renderer_, t.texture, nullptr, PlaceText(t, r, label.align), label.color);
}

void SceneRenderer::Note(const void* owner, std::uint64_t value, int pixelSize) {
  for (std::uint64_t part : {static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(owner)),
                             value, static_cast<std::uint64_t>(pixelSize)}) {
    digest_ = (digest_ ^ part) * 1099511628211ULL;
  }
}

}  // namespace turf::app
