#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Geometry.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace turf::render {
class Canvas;
}

namespace turf::app {

// The game's pictures as textures, painted by code the first time each is drawn, so start-up
// never waits for pictures that are not on screen yet. Pictures are known by name only, so
// they outlive scene loads.
class ArtLibrary {
 public:
  explicit ArtLibrary(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~ArtLibrary();
  ArtLibrary(const ArtLibrary&) = delete;
  ArtLibrary& operator=(const ArtLibrary&) = delete;

  // The texture for `name` as painted, or null when the game has no painting of that name
  // (the caller draws a placeholder).
  SDL_Texture* Get(std::string_view name);
  // Whether the painting of `name` has no transparent pixel at all (false when there is none).
  bool Opaque(std::string_view name);
  // An opaque picture made once at exactly `width` x `height` output pixels, in the output's
  // pixel format, so covering that much of the screen is a plain copy: no scaling, no
  // blending, no conversion. Null for a picture with transparency, or one never painted.
  SDL_Texture* Fitted(std::string_view name, int width, int height);
  // Forgets the fitted copies (the renderer lost what was drawn into textures).
  void ForgetFitted();

  std::uint64_t texturesCreated() const { return created_; }
  std::size_t fittedCopies() const { return fitted_.size(); }

  // Full-screen copies are big; a screen shows one or two, and the rest are made again when
  // they come back.
  static constexpr std::size_t kMaxFitted = 4;

 private:
  struct Painted {
    SDL_Texture* texture = nullptr;  // null: no such painting
    bool opaque = false;
  };
  struct Copy {
    std::string name;
    int width = 0;
    int height = 0;
    SDL_Texture* texture = nullptr;
    std::uint64_t lastUse = 0;
  };
  const Painted& Find(std::string_view name);
  SDL_Texture* MakeCopy(SDL_Texture* painted, const SDL_Rect& source, int width, int height);

  SDL_Renderer* renderer_;
  std::unordered_map<std::string, Painted> textures_;
  std::vector<Copy> fitted_;
  std::uint64_t uses_ = 0;
  std::uint64_t created_ = 0;
};

// The part of a painted texture drawn over `at` (render::PictureSource), in its pixels.
SDL_Rect SourceOf(SDL_Texture* painted, const Rect& at);

// A canvas as an SDL surface that borrows its pixels (the canvas must outlive it).
SDL_Surface* SurfaceOf(const render::Canvas& canvas);

}  // namespace turf::app
