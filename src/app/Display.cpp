/*
 * Owns the window and renderer and carries each frame from the engine to the screen. Open builds
 * the parts in order of dependence, and the destructor takes them down in reverse. A frame is
 * either described here into drawn_ or handed in ready, then passes through the retained frame to
 * the renderer; showing it is separate from Present, which the caller calls afterwards. Notice
 * must see the window and renderer events, since they decide whether what was shown before still
 * counts.
 */
#include "app/Display.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "app/ArtLibrary.h"
#include "app/FontSet.h"
#include "app/TextCache.h"
#include "art/PaintingRecipes.h"
#include "platform/Engine.h"

namespace turf::app {

namespace {

// Reads the driver SDL actually chose, so it is of use only once the video subsystem has started.
bool Headless() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver != nullptr ? driver : "";
  return name == "offscreen" || name == "dummy";
}

}  // namespace

Display::Display() = default;

Display::~Display() {
  // Textures before their renderer, fonts before the font library, the window last.
  frame_.reset();
  scene_.reset();
  text_.reset();
  art_.reset();
  fonts_.reset();
  if (ttfStarted_) TTF_Quit();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Display::Open(const DisplayOptions& options, std::string& error) {
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Mouse events made up from touches would press every button twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start the display: ") + SDL_GetError();
    return false;
  }
  if (Headless()) {
    // Without a screen, a GL context would only emulate one on the processor: it costs tens of
    // milliseconds and hundreds of megabytes before the first frame. Draw in memory instead.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Turf Empire", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (window_ == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  // A headless run skips this attempt and goes straight to the software renderer, which is also
  // the fallback when no accelerated one can be made. Vsync is asked of the accelerated one only.
  if (!Headless()) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  // Text input stays off until a text field has the focus: no on-screen keyboard before that.
  SDL_StopTextInput();

  const render::Canvas icon = render::recipes::Icon(64);
  // The surface borrows the pixels of `icon`, which lives until Open returns, so freeing it here
  // is enough. If it cannot be made, the window simply goes without this icon.
  if (SDL_Surface* surface = SurfaceOf(icon)) {
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
  }

  if (TTF_Init() != 0) {
    error = std::string("cannot start the font library: ") + TTF_GetError();
    return false;
  }
  // Set only after TTF_Init succeeds, so that the destructor calls TTF_Quit just when there is
  // something to shut down, even if Open fails further on.
  ttfStarted_ = true;
  fonts_ = std::make_unique<FontSet>();
  if (!fonts_->Load(TURF_FONT_DIR, error)) return false;
  art_ = std::make_unique<ArtLibrary>(renderer_);
  text_ = std::make_unique<TextCache>(renderer_, *fonts_);
  scene_ = std::make_unique<SceneRenderer>(renderer_, *art_, *text_);
  frame_ = std::make_unique<RetainedFrame>(renderer_, *scene_);
  return true;
}

render::Viewport Display::CurrentViewport() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return render::Viewport::Fit(w, h);
}

void Display::FitEngine(Engine& engine) const {
  const render::Viewport view = CurrentViewport();
  float px = 0, py = 0;
  // The slop is a distance, not a position, so it is converted as a horizontal length: window
  // points to output pixels here, then pixels to reference units below.
  WindowToPixels(render::kTouchSlopPoints, 0, px, py);
  engine.SetFrameHeight(view.frameHeight);
  engine.SetTouchSlop(view.ToReference(px));
}

// On high-density screens the output has more pixels than the window has points: with a window 450
// wide and an output 900 wide, x 100 becomes 200. A window size of zero leaves the value unscaled
// rather than dividing by it.
void Display::WindowToPixels(float wx, float wy, float& px, float& py) const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  px = ww > 0 ? wx * static_cast<float>(ow) / static_cast<float>(ww) : wx;
  py = wh > 0 ? wy * static_cast<float>(oh) / static_cast<float>(wh) : wy;
}

void Display::Describe(const Engine& engine, const Pointer& pointer) {
  DescribeFrame(engine, pointer, drawn_);
}

void Display::Draw(const Engine& engine, const Pointer& pointer) {
  Describe(engine, pointer);
  Show(drawn_);
}

void Display::Show(const DrawnFrame& frame) {
  frame_->Show(frame, CurrentViewport());
  exposed_ = false;
}

bool Display::ShowIfChanged(const DrawnFrame& frame) {
  // After an exposure the last argument is false, so even an unchanged frame is put on the window
  // again. The flag is cleared afterwards, and later still frames can be skipped.
  const bool shown = frame_->Show(frame, CurrentViewport(), !exposed_);
  exposed_ = false;
  return shown;
}

void Display::Invalidate() {
  frame_->Invalidate();
}

void Display::Notice(const SDL_Event& event) {
  // Shown again, resized or uncovered: what the window held may be gone.
  if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                        event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                        event.window.event == SDL_WINDOWEVENT_RESTORED ||
                                        event.window.event == SDL_WINDOWEVENT_SHOWN)) {
    exposed_ = true;
    frame_->OutputLost();
  }
  // Fitted pictures were drawn into target textures, so their contents are gone; they are dropped
  // here and Fitted makes them again on request. The kept frame must likewise be drawn anew.
  if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
    art_->ForgetFitted();
    frame_->Invalidate();
    frame_->OutputLost();
  }
}

void Display::Present() {
  SDL_RenderPresent(renderer_);
}

void Display::PresentEmpty() {
  // The window is about to turn black, so the retained frame must not go on counting on what it
  // last put there.
  frame_->OutputLost();
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
}

bool Display::Screenshot(const std::string& path, std::string& error) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB24);
  if (shot == nullptr) {
    error = SDL_GetError();
    return false;
  }
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                 shot->pitch) == 0;
  if (ok) ok = IMG_SavePNG(shot, path.c_str()) == 0;
  // One message serves a failed read and a failed save alike, since SDL_image reports through
  // SDL's own error string.
  if (!ok) error = "cannot write " + path + ": " + SDL_GetError();
  SDL_FreeSurface(shot);
  return ok;
}

std::string Display::rendererName() const {
  SDL_RendererInfo info{};
  if (renderer_ == nullptr || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
  return info.name;
}

}  // namespace turf::app
