#pragma once

#include <cstdint>

#include "app/Viewport.h"
#include "platform/Geometry.h"

struct SDL_Renderer;

namespace turf {
class Button;
class Component;
class Engine;
class FillBar;
class GameObject;
class Label;
class Panel;
class PictureElement;
class TextInput;
struct Picture;
}  // namespace turf

namespace turf::app {

class ArtLibrary;
class TextCache;

// Where the mouse or finger is, in reference units, for the buttons' hovered and pressed looks.
struct Pointer {
  bool inside = false;
  bool down = false;
  float x = 0;
  float y = 0;
};

// Draws whatever the scene tree holds, generically: every scene in the engine's order, each
// root pre-order, skipping hidden objects, and each object's screen elements in the order they
// were added. It knows no screen of the game, so new screens draw without new code here.
class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, ArtLibrary& art, TextCache& text)
      : renderer_(renderer), art_(art), text_(text) {}

  void Draw(const Engine& engine, const Viewport& view, const Pointer& pointer);

  // Which texts the last Draw showed, at which revision and size: two frames with the same
  // digest needed no new text textures.
  std::uint64_t textDigest() const { return digest_; }

 private:
  void DrawObject(const GameObject& object, float originX, float originY);
  void DrawPanel(const Panel& panel, const Rect& r);
  void DrawFill(const FillBar& bar, const Rect& r);
  void DrawPicture(const Picture& picture, const Rect& r, Color tint);
  void DrawButton(const Button& button, const Rect& r);
  void DrawInput(const TextInput& input, const Rect& r);
  void DrawLabel(const Label& label, const Rect& r);
  void Note(const void* owner, std::uint64_t value, int pixelSize);

  SDL_Renderer* renderer_;
  ArtLibrary& art_;
  TextCache& text_;
  const Engine* engine_ = nullptr;
  Viewport view_;
  const Component* hovered_ = nullptr;
  bool pointerDown_ = false;
  std::uint64_t generation_ = ~std::uint64_t{0};
  std::uint64_t digest_ = 0;
};

}  // namespace turf::app
