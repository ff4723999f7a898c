// turf-icons SIZE... : paints the game's icon at each size with the shared paintings and writes
// it as raw RGBA bytes to icon-SIZE.rgba, for the build to make the web app's icons from; a
// size written maskable-SIZE paints the full-bleed icon for launchers' masks, to
// icon-maskable-SIZE.rgba.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "art/PaintingRecipes.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    constexpr std::string_view kMaskable = "maskable-";
    const std::string_view arg = argv[i];
    const bool maskable = arg.starts_with(kMaskable);
    const int size = std::atoi(argv[i] + (maskable ? kMaskable.size() : 0));
    if (size <= 0 || size > 4096) {
      std::fprintf(stderr, "turf-icons: %s is not an icon size\n", argv[i]);
      return 2;
    }
    const turf::render::Canvas icon =
        maskable ? turf::render::recipes::MaskableIcon(size) : turf::render::recipes::Icon(size);
    const std::string path =
        "icon-" + std::string(maskable ? kMaskable : "") + std::to_string(size) + ".rgba";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    const std::size_t bytes = static_cast<std::size_t>(icon.pitch()) * icon.height();
    if (out == nullptr || std::fwrite(icon.data(), 1, bytes, out) != bytes || std::fclose(out)) {
      std::fprintf(stderr, "turf-icons: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
