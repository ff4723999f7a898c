// turf-icons SIZE... : paints the game's icon at each size with the shared paintings and writes
// it as raw RGBA bytes to icon-SIZE.rgba, for the build to make the web app's icons from.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "render/PaintingRecipes.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0 || size > 4096) {
      std::fprintf(stderr, "turf-icons: %s is not an icon size\n", argv[i]);
      return 2;
    }
    const turf::render::Canvas icon = turf::render::recipes::Icon(size);
    const std::string path = "icon-" + std::to_string(size) + ".rgba";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    const std::size_t bytes = static_cast<std::size_t>(icon.pitch()) * icon.height();
    if (out == nullptr || std::fwrite(icon.data(), 1, bytes, out) != bytes || std::fclose(out)) {
      std::fprintf(stderr, "turf-icons: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
