#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ArtLibrary.h"
#include "app/FontSet.h"
#include "app/RetainedFrame.h"
#include "app/SceneRenderer.h"
#include "app/TextCache.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"
#include "render/Viewport.h"

namespace turf::app::testing {

// An engine over a scene the test builds, on an in-memory store.
class TestGame {
 public:
  // The scenes are named as the game's are, so paths read "Splash/…" and "Gameplay/…".
  explicit TestGame(SceneBuilder builder)
      : random_(1),
        engine_(Services{&store_, &random_, &log_, &ads_},
                [builder = std::move(builder)](int index, Scene& scene) {
                  scene.SetName(index == 0 ? "Splash" : "Gameplay");
                  builder(index, scene);
                }) {
    engine_.StartRun();
  }
  Engine& engine() { return engine_; }

 private:
  PreferenceStore store_;
  Random random_;
  DebugLog log_;
  Advertising ads_;
  Engine engine_;
};

inline bool Near(Color a, Color b, int tolerance = 3) {
  auto d = [](std::uint8_t p, std::uint8_t q) { return std::abs(int(p) - int(q)); };
  return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
}

// A software renderer drawing into memory, with the program's own fonts, pictures and text
// cache: everything the scene renderer needs, and no display.
class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height) {
    TTF_Init();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    std::string error;
    fontsLoaded_ = fonts_.Load(TURF_FONT_DIR, error);
    art_ = std::make_unique<ArtLibrary>(renderer_);
    text_ = std::make_unique<TextCache>(renderer_, fonts_);
    scene_ = std::make_unique<SceneRenderer>(renderer_, *art_, *text_);
    frame_ = std::make_unique<RetainedFrame>(renderer_, *scene_);
  }
  ~OffscreenTarget() {
    frame_.reset();
    scene_.reset();
    text_.reset();
    art_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }

  // `extra` items are drawn over the frame's own, as the feedback's are.
  void Draw(const Engine& engine, const Pointer& pointer = {},
            const std::vector<DrawnItem>& extra = {}) {
    DescribeFrame(engine, pointer, drawn_);
    drawn_.items.insert(drawn_.items.end(), extra.begin(), extra.end());
    scene_->Draw(drawn_, render::Viewport::Fit(surface_->w, surface_->h));
    SDL_RenderFlush(renderer_);
  }
  // As the program shows a frame: through the kept frame, drawn again only where it changed.
  void ShowFrame(const Engine& engine, const Pointer& pointer = {},
                 std::optional<render::Viewport> view = std::nullopt,
                 const std::vector<DrawnItem>& extra = {}) {
    DescribeFrame(engine, pointer, drawn_);
    drawn_.items.insert(drawn_.items.end(), extra.begin(), extra.end());
    frame_->Show(drawn_, view.value_or(render::Viewport::Fit(surface_->w, surface_->h)));
    SDL_RenderFlush(renderer_);
  }
  // How many pixels differ from `other`'s by more than `tolerance` in a channel.
  int PixelsDifferingFrom(const OffscreenTarget& other, int tolerance = 2) const {
    int differing = 0;
    for (int y = 0; y < surface_->h; ++y) {
      for (int x = 0; x < surface_->w; ++x) {
        if (!Near(At(x, y), other.At(x, y), tolerance)) ++differing;
      }
    }
    return differing;
  }
  Color At(int x, int y) const {
    const auto* p =
        static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return Color{p[0], p[1], p[2], p[3]};
  }
  bool fontsLoaded() const { return fontsLoaded_; }
  TextCache& text() { return *text_; }
  SceneRenderer& scene() { return *scene_; }
  RetainedFrame& frame() { return *frame_; }
  ArtLibrary& art() { return *art_; }
  SDL_Renderer* renderer() { return renderer_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  FontSet fonts_;
  bool fontsLoaded_ = false;
  std::unique_ptr<ArtLibrary> art_;
  std::unique_ptr<TextCache> text_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<RetainedFrame> frame_;
  DrawnFrame drawn_;
};

inline std::string Show(Color c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

}  // namespace turf::app::testing
