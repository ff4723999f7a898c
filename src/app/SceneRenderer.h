#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/Shapes.h"
#include "app/SolidFill.h"
#include "platform/DrawnFrame.h"
#include "platform/Geometry.h"
#include "render/Viewport.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace turf::app {

class ArtLibrary;
class TextCache;  // a render::TextHeights
struct TextTexture;

// Paints a frame's description (DrawnFrame) with SDL: each item in order, by its kind. It knows
// no screen of the game, so new screens draw without new code here.
class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, ArtLibrary& art, TextCache& text)
      : renderer_(renderer),
        art_(art),
        text_(text),
        solid_(renderer),
        rounded_(renderer, &solid_) {}

  // With `area` (whole output pixels), only that part of the target is drawn again; the rest
  // keeps what it shows.
  void Draw(const DrawnFrame& frame, const render::Viewport& view, const Rect* area = nullptr);

  // After a scene load, forgets the text made for objects that may be gone (Draw does it too;
  // a frame's signature measures text before the drawing).
  void ForgetStaleText(const DrawnFrame& frame);
  TextCache& text() { return text_; }

  // Which texts the last Draw showed, at which revision and size: two frames with the same
  // digest needed no new text textures.
  std::uint64_t textDigest() const { return digest_; }
  const RoundedRects& roundedRects() const { return rounded_; }
  // Per screen element of the last Draw, in drawing order: whether it was drawn scaled (text
  // squeezed into its box, a picture not made at its size) or crossed by lines. Drawn clipped
  // to a part, such an element does not give the same pixels there as drawn whole.
  const std::vector<bool>& inexact() const { return inexact_; }

 private:
  static constexpr std::size_t kNoCover = ~std::size_t{0};

  // Whether drawing `item` at `r` writes every pixel of `clip` with no blending, so that
  // nothing drawn before it shows there.
  bool PaintsOver(const DrawnItem& item, const Rect& r, const SDL_Rect& clip);
  bool BackdropCovers(std::string_view picture, const Rect& r, const SDL_Rect& clip);
  // The picture's copy made at the size of `at`, when it is an opaque picture; null when it is
  // drawn scaled instead.
  SDL_Texture* Backdrop(std::string_view picture, const SDL_Rect& at);
  // Whether drawing within `r` can touch a pixel the present clip lets through. What cannot is
  // not handed to the renderer at all: it would clip it to nothing, yet each call costs its
  // command, and a changed area is drawn through every item of the screen.
  bool Reaches(const Rect& r) const;
  void CopyTinted(const TextTexture& text, const SDL_FRect& target, Color tint);
  void Rounded(const Rect& r, float radius, Color color);
  // False for what draws nothing (audio).
  bool DrawItem(const DrawnItem& item, const Rect& r);
  // A plain rectangle, as FillRect draws it; Paint whatever the clip.
  void Fill(const Rect& r, Color color);
  void Paint(const Rect& r, Color color);
  void DrawPanel(const PanelLook& panel, const Rect& r);
  void DrawFill(const FillLook& bar, const Rect& r);
  void DrawPicture(std::string_view picture, const Rect& r);
  void DrawButton(const ButtonLook& button, const Rect& r);
  void DrawInput(const DrawnItem& item, const Rect& r);
  void DrawLabel(const DrawnItem& item, const Rect& r);
  void Note(const void* owner, std::uint64_t value, int pixelSize);

  SDL_Renderer* renderer_;
  ArtLibrary& art_;
  TextCache& text_;
  SolidFills solid_;
  RoundedRects rounded_;
  render::Viewport view_;
  SDL_Rect clip_{};   // what the present Draw may touch, in output pixels
  SDL_Rect reach_{};  // what the item being drawn may touch: the clip, or nothing under a cover
  std::uint64_t generation_ = ~std::uint64_t{0};
  std::uint64_t digest_ = 0;
  std::vector<bool> inexact_;
  bool squeezed_ = false;
};

}  // namespace turf::app
