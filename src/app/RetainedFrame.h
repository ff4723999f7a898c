#pragma once

#include <cstdint>

#include "app/SceneRenderer.h"
#include "platform/DrawnFrame.h"
#include "render/FrameSignature.h"
#include "render/Viewport.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace turf::app {

// The finished screen kept in a texture. Each frame the scene is written down as a signature
// (cheap: no drawing); only when it differs from the kept frame's is the scene drawn again
// into the texture, and then only where it changed when that is a small part of the screen.
// Then the texture is put on the output: whole, or only where it changed when the output still
// shows the last frame put on it. So a still screen costs next to nothing, and a ticking
// counter costs the drawing and the copy around the counter.
class RetainedFrame {
 public:
  RetainedFrame(SDL_Renderer* renderer, SceneRenderer& scene);
  ~RetainedFrame();
  RetainedFrame(const RetainedFrame&) = delete;
  RetainedFrame& operator=(const RetainedFrame&) = delete;

  // Puts the frame on the renderer's output (which must be its window or its own surface, not
  // a target texture). With `onlyIfChanged`, a frame equal to the kept one is not even copied:
  // the window still shows it. Returns whether it put anything on the output (a frame the
  // output shows already counts, without `onlyIfChanged`).
  bool Show(const DrawnFrame& frame, const render::Viewport& view, bool onlyIfChanged = false);
  // The kept frame is no good any more (the renderer lost its target textures): the next
  // Show draws the scene again whatever the signature says.
  void Invalidate() { valid_ = false; }
  // The output no longer shows what the last Show put on it (it was cleared, uncovered or made
  // anew): the next Show copies the kept frame whole.
  void OutputLost() { outputCurrent_ = false; }

  // Whether the last Show drew the scene, wholly or in part (false: it only copied the kept
  // frame).
  bool redrewLast() const { return redrewLast_; }
  std::uint64_t wholeRedraws() const { return wholeRedraws_; }
  std::uint64_t partRedraws() const { return partRedraws_; }
  std::uint64_t reuses() const { return reuses_; }

 private:
  bool Fit(int width, int height);
  void CopyWhole();

  SDL_Renderer* renderer_;
  SceneRenderer& scene_;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool valid_ = false;
  bool redrewLast_ = false;
  // The software renderer draws into memory of its own (the window's surface) that a present
  // leaves as it was, so the output goes on showing the last frame and a change needs copying
  // only where it is. Other renderers' back buffers hold nothing to count on after a present.
  bool outputKeeps_ = false;
  bool outputCurrent_ = false;  // the output shows the kept frame as it now is
  std::uint64_t wholeRedraws_ = 0;
  std::uint64_t partRedraws_ = 0;
  std::uint64_t reuses_ = 0;
  render::FrameSignature kept_;
  render::FrameSignature next_;
};

}  // namespace turf::app
