#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/DrawnFrame.h"
#include "platform/Geometry.h"
#include "render/Viewport.h"

namespace turf::render {

// How tall a label's line of text comes out at a pixel size, as the painter lays it out; -1
// when it cannot be told. Painters that know (they have the font) tell the signature, so a
// changed label is drawn again only as far as its text reaches.
class TextHeights {
 public:
  virtual ~TextHeights() = default;
  virtual int LabelHeight(const DrawnItem& label, int pixelSize) = 0;
  // The width of the same line, or -1 when it cannot be told. Painters that know it let a
  // changed label be drawn again only as far sideways as its old and new texts reach.
  virtual int LabelWidth(const DrawnItem& /*label*/, int /*pixelSize*/) { return -1; }
};

// Everything a frame would show, written down without drawing it: the output's size, then per
// element on screen its kind, rectangle and every field of its look (ForEachField). Two frames
// with equal signatures draw the same pixels, so the second need not be drawn at all.
//
// Nothing is hashed: the words are compared whole, so no two different screens can ever be
// taken for the same one. Each element's words are kept apart with where it draws, so two
// signatures of the same screen also tell which parts of it changed.
class FrameSignature {
 public:
  // One element's share of the words, and the output pixels its drawing can touch.
  enum class Shape : std::uint8_t { Other, Plain, Bar };
  struct Element {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    Rect bounds;
    // Drawn clipped to part of `bounds`, it gives the very pixels a whole drawing gives there.
    // Not so for anything scaled on the way (the smoothing samples differently at the edge);
    // known once the painter has drawn it.
    bool clipsExactly = true;
    // What lets a change of this element alone be drawn in less than its old and new bounds.
    // A plain panel (one colour, no picture) gives the same pixels wherever it stands, but for
    // those near its edges and rounded corners; a bar differs only about its fill's edge.
    Shape shape = Shape::Other;
    std::uint32_t look = 0;  // where the look's words begin, after the kind and the rectangle
    Rect pixels;             // the rectangle in output pixels, as the painter places it
    float corner = 0;        // a plain panel's corner radius in output pixels
    float fill = 0;          // a bar's share and direction
    FillBar::Direction direction = FillBar::Direction::LeftToRight;
    // A label whose text's size is known: the pixels its text is placed on, and a pixel more
    // all round. All that it draws lies there.
    bool inked = false;
    Rect ink;
  };
  // How an element differs from the same element of another frame.
  enum class Change : std::uint8_t { Other, Moved, Refilled };

  // One element per drawn item (audio draws nothing and has none). With `text`, a label's
  // rectangle reaches only as far above and below its box as its text does; without, as far
  // as its font size.
  void Take(const DrawnFrame& frame, const Viewport& view, TextHeights* text = nullptr);
  // Takes from the painter which elements it drew scaled (one flag per element, in order);
  // false when that drawing was not of this signature's elements.
  bool NoteDrawing(const std::vector<bool>& inexact);
  bool operator==(const FrameSignature& other) const { return words_ == other.words_; }

  // What is not any element's: the output's size and the scene generation.
  bool SameSetting(const FrameSignature& other) const;
  const std::vector<Element>& elements() const { return elements_; }
  bool SameElement(const FrameSignature& other, std::size_t index) const;
  // For an element that is not the same: Moved when it is a plain panel in both frames that
  // only stands elsewhere (its look unchanged), Refilled when it is a bar in both that differs
  // in its share alone.
  Change HowChanged(const FrameSignature& before, std::size_t index) const;
  std::size_t words() const { return words_.size(); }

 private:
  void Add(std::uint64_t word) { words_.push_back(word); }
  void Add(float value);
  void Add(Color color);
  void Add(const Rect& rect);
  void Add(std::string_view text);
  // One field of a look, whatever its type.
  template <class Field>
  void AddField(const Field& field);

  void Begin(ElementKind kind, const Rect& reference, const Viewport& view, float growY);
  void End() { elements_.back().end = static_cast<std::uint32_t>(words_.size()); }

  std::vector<std::uint64_t> words_;
  std::size_t settingWords_ = 0;
  std::vector<Element> elements_;
};

// Whether painters draw anything for an element of this kind (and the signature has it).
bool IsDrawn(ElementKind kind);

}  // namespace turf::render
