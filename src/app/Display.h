#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/RetainedFrame.h"
#include "app/SceneRenderer.h"
#include "render/Viewport.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace turf {
class Engine;
}

namespace turf::app {

class ArtLibrary;
class FontSet;
class TextCache;

struct DisplayOptions {
  int width = 450;
  int height = 800;
  bool fullscreen = false;
  bool vsync = true;
};

// The window, its renderer and everything drawing needs: fonts, pictures, text textures.
class Display {
 public:
  Display();
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Opens the window; false with `error` set when there is no way to show one.
  bool Open(const DisplayOptions& options, std::string& error);

  // The reference frame fitted to the window's present pixel size.
  render::Viewport CurrentViewport() const;
  // Window coordinates (as mouse events give them) to output pixels.
  void WindowToPixels(float wx, float wy, float& px, float& py) const;
  // Gives the engine the window's frame: its height for the window's shape, and the touch
  // slop in reference units for the window's points.
  void FitEngine(Engine& engine) const;

  // Describes the scene and puts it on the window, drawn again only where something on screen
  // changed (the measurer's and the first frame's way; the play loop shows FrameStep's frame).
  void Draw(const Engine& engine, const Pointer& pointer);
  // Puts a frame already described (render::FrameStep) on the window, drawn again only where
  // something changed.
  void Show(const DrawnFrame& frame);
  // The same, but a frame that would show just what the window shows already is not put on
  // it at all: returns false, and then there is nothing to present. A still screen costs the
  // comparison only: no copy, no present.
  bool ShowIfChanged(const DrawnFrame& frame);
  // The next Draw draws the scene whatever changed: the renderer lost its textures' contents,
  // or a measurement wants the cost of a changed frame.
  void Invalidate();
  // Takes note of events about the renderer itself: when it drops what was drawn into target
  // textures (some do when their device is reset), the kept frame and the fitted pictures are
  // made again.
  void Notice(const SDL_Event& event);
  void Present();
  // Clears and presents: the floor a frame cannot go below.
  void PresentEmpty();
  // What the window shows now, as a PNG.
  bool Screenshot(const std::string& path, std::string& error);

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  const ArtLibrary& art() const { return *art_; }
  const TextCache& text() const { return *text_; }
  const SceneRenderer& scene() const { return *scene_; }
  const RetainedFrame& frame() const { return *frame_; }
  std::string rendererName() const;

 private:
  void Describe(const Engine& engine, const Pointer& pointer);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool ttfStarted_ = false;
  std::unique_ptr<FontSet> fonts_;
  std::unique_ptr<ArtLibrary> art_;
  std::unique_ptr<TextCache> text_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<RetainedFrame> frame_;
  DrawnFrame drawn_;     // kept for its storage: described afresh every frame
  bool exposed_ = true;  // the window needs the frame put on it again
};

}  // namespace turf::app
