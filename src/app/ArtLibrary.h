#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace turf::app {

class Canvas;

// The game's pictures as textures, painted by code the first time each is drawn, so start-up
// never waits for pictures that are not on screen yet. Pictures are known by name only, so
// they outlive scene loads.
class ArtLibrary {
 public:
  explicit ArtLibrary(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~ArtLibrary();
  ArtLibrary(const ArtLibrary&) = delete;
  ArtLibrary& operator=(const ArtLibrary&) = delete;

  // The texture for `name`, or null when the game has no painting of that name (the caller
  // draws a placeholder).
  SDL_Texture* Get(std::string_view name);
  std::uint64_t texturesCreated() const { return created_; }

 private:
  SDL_Renderer* renderer_;
  std::unordered_map<std::string, SDL_Texture*> textures_;  // null: no such painting
  std::uint64_t created_ = 0;
};

// A canvas as an SDL surface that borrows its pixels (the canvas must outlive it).
SDL_Surface* SurfaceOf(const Canvas& canvas);

}  // namespace turf::app
