#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/SceneRenderer.h"
#include "platform/Geometry.h"
#include "render/Viewport.h"

namespace turf {
class Engine;
}

namespace turf::app {

// Everything a frame would show, written down without drawing it: the output's size, then per
// element on screen its kind, rectangle and every field its look depends on (colours,
// pictures, fill, text, the pointer's hover and press, the caret's blink). Two frames with
// equal signatures draw the same pixels, so the second need not be drawn at all.
//
// Nothing is hashed: the words are compared whole, so no two different screens can ever be
// taken for the same one. Each element's words are kept apart with where it draws, so two
// signatures of the same screen also tell which parts of it changed.
class TextCache;

class FrameSignature {
 public:
  // One element's share of the words, and the output pixels its drawing can touch.
  struct Element {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    Rect bounds;
    // Drawn clipped to part of `bounds`, it gives the very pixels a whole drawing gives there.
    // Not so for anything scaled on the way (the smoothing samples differently at the edge);
    // known once the renderer has drawn it.
    bool clipsExactly = true;
  };

  // With `text`, a label's rectangle reaches only as far above and below its box as its text
  // does; without, as far as its font size.
  void Take(const Engine& engine, const render::Viewport& view, const Pointer& pointer,
            TextCache* text = nullptr);
  // Takes from the renderer which elements it drew scaled (SceneRenderer::inexact()); false
  // when that drawing was not of this signature's elements.
  bool NoteDrawing(const std::vector<bool>& inexact);
  bool operator==(const FrameSignature& other) const { return words_ == other.words_; }

  // What is not any element's: the output's size and the scene generation.
  bool SameSetting(const FrameSignature& other) const;
  const std::vector<Element>& elements() const { return elements_; }
  bool SameElement(const FrameSignature& other, std::size_t index) const;
  std::size_t words() const { return words_.size(); }

 private:
  void Add(std::uint64_t word) { words_.push_back(word); }
  void Add(float value);
  void Add(Color color);
  void Add(const Rect& rect);
  void Add(std::string_view text);

  void Begin(std::uint64_t tag, const Rect& reference, const render::Viewport& view, float growY);
  void End() { elements_.back().end = static_cast<std::uint32_t>(words_.size()); }

  std::vector<std::uint64_t> words_;
  std::size_t settingWords_ = 0;
  std::vector<Element> elements_;
};

}  // namespace turf::app
