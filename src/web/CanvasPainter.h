#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/DrawnFrame.h"
#include "platform/Geometry.h"
#include "render/FrameSignature.h"
#include "render/Viewport.h"

namespace turf::web {

// Paints a frame's description on the page's canvas with its 2D context: rounded panels and
// buttons, fill bars, pictures, labels and the text field, laid out as the desktop lays them
// (render/ElementLayout.h). Pictures are painted by the shared procedural code the first time
// each is drawn and handed to the page once, which keeps them as image data. The canvas clips
// exactly, so drawing a part of the frame gives the very pixels a whole drawing gives there.
class CanvasPainter : public render::TextHeights {
 public:
  // How tall a label's text is laid out, for the frame's signature.
  int LabelHeight(const DrawnItem& label, int pixelSize) override;

  // Draws `frame` over the whole canvas, or only inside `clip` (output pixels) when given;
  // what lies outside keeps what it shows.
  void Paint(const DrawnFrame& frame, const render::Viewport& view, const Rect* clip = nullptr);

  // Text laid out in pixels: its size at `pixelSize`, as the canvas measures it.
  struct TextSize {
    float width = 0;
    float height = 0;
  };
  TextSize Measure(const void* owner, std::uint64_t version, std::string_view text, int pixelSize,
                   bool bold);

  std::uint64_t picturesPainted() const { return painted_.size(); }

 private:
  void Item(const DrawnItem& item);
  void Picture(std::string_view name, const Rect& at);
  void Text(const void* owner, std::uint64_t version, std::string_view text, int pixelSize,
            bool bold, Color color, const Rect& box, Label::Align align, Rect* placed = nullptr);
  // The page's number for a picture it has been given; -1 when the game has no painting.
  int PictureId(std::string_view name, int& width, int& height);

  struct Painted {
    int id = -1;
    int width = 0;
    int height = 0;
  };
  // A text as last measured, and the page's slot that keeps its string.
  struct Measured {
    std::uint64_t version = 0;
    int pixelSize = 0;
    TextSize size;
    int slot = -1;
  };
  const Measured& MeasureText(const void* owner, std::uint64_t version, std::string_view text,
                              int pixelSize, bool bold);
  // Adds to the frame's list of commands for the page (see CanvasPainter.cpp).
  void Send(int command, const Rect& r);
  void Send(Color color);
  void Rectangle(const Rect& r, float radius, Color color);
  render::Viewport view_;
  std::unordered_map<std::string, Painted> painted_;
  std::unordered_map<const void*, Measured> measured_;
  int nextSlot_ = 0;
  std::vector<int> commands_;  // kept: its storage is reused from frame to frame
  std::uint64_t generation_ = ~std::uint64_t{0};
};

}  // namespace turf::web
