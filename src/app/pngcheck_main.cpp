// turf-pngcheck: checks screenshots of the game. Every file must have the given size and more
// than a few colours (a blank or flat window fails), and no two files may look the same.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Pixels run row by row from the top, so in images of the same size an equal index means the same
// position.
struct Image {
  std::string path;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB
};

// Decodes a file and converts it to one 32-bit layout, so the checks do not depend on how the PNG
// stores its colours. Pixels are appended, so `image` must come in empty.
bool Load(const std::string& path, Image& image) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) {
    std::cerr << path << ": cannot read: " << IMG_GetError() << "\n";
    return false;
  }
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  if (rgb == nullptr) return false;
  image.path = path;
  image.width = rgb->w;
  image.height = rgb->h;
  for (int y = 0; y < rgb->h; ++y) {
    // Rows are found by the pitch, which is in bytes and may include padding after the last pixel.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch);
    // This format leaves the top byte unused; masking it keeps stray bits from counting as further
    // colours.
    for (int x = 0; x < rgb->w; ++x) image.pixels.push_back(row[x] & 0xFFFFFFu);
  }
  SDL_FreeSurface(rgb);
  return true;
}

// The share of pixels that differ clearly between two images of the same size.
double ShareDifferent(const Image& a, const Image& b) {
  // Both images must hold the same number of pixels, and at least one, since the count is the
  // loop's bound and the divisor; main checks this first.
  std::size_t differ = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    const std::uint32_t p = a.pixels[i];
    const std::uint32_t q = b.pixels[i];
    int distance = 0;
    for (int shift : {0, 8, 16}) {
      distance +=
          std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
    }
    // The distance sums three channel differences, from 0 to 765. A change of 8 in every channel
    // makes 24 and still counts as equal, while 9 makes 27 and differs.
    if (distance > 24) ++differ;
  }
  return static_cast<double>(differ) / static_cast<double>(a.pixels.size());
}

}  // namespace

// Exits with 2 for bad arguments, 1 when a file cannot be loaded or a check fails, and 0
// otherwise. Failed checks are only counted, so one run reports them all, but a file that cannot
// be loaded ends it at once.
int main(int argc, char** argv) {
  int width = 0, height = 0;
  std::size_t minColours = 16;
  double minDifference = 0.01;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--size" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return 2;
    } else if (arg == "--min-colours" && i + 1 < argc) {
      minColours = std::strtoul(argv[++i], nullptr, 10);
    } else if (arg == "--min-difference" && i + 1 < argc) {
      minDifference = std::strtod(argv[++i], nullptr);
    } else if (!arg.empty() && arg[0] == '-') {
      std::cerr << "usage: turf-pngcheck --size WxH [--min-colours N] [--min-difference SHARE] "
                   "FILE...\n";
      return 2;
    } else {
      files.emplace_back(arg);
    }
  }
  if (files.empty() || width <= 0 || height <= 0) {
    std::cerr << "turf-pngcheck: give --size WxH and at least one file\n";
    return 2;
  }
  std::vector<Image> images(files.size());
  int failures = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    Image& image = images[i];
    if (!Load(files[i], image)) return 1;
    if (image.width != width || image.height != height) {
      std::cerr << image.path << ": " << image.width << "x" << image.height << ", not " << width
                << "x" << height << "\n";
      ++failures;
      // The colour check is skipped for a wrong size, but the image stays in the list for the
      // comparison below.
      continue;
    }
    const std::set<std::uint32_t> colours(image.pixels.begin(), image.pixels.end());
    // The limit itself still fails: with the default of 16 an image needs at least 17 colours.
    if (colours.size() <= minColours) {
      std::cerr << image.path << ": only " << colours.size() << " colours: blank or flat\n";
      ++failures;
    }
    std::cout << image.path << ": " << image.width << "x" << image.height << ", " << colours.size()
              << " colours\n";
  }
  for (std::size_t i = 0; i < images.size(); ++i) {
    // Starting after `i` compares each pair once and no image with itself.
    for (std::size_t j = i + 1; j < images.size(); ++j) {
      if (images[i].pixels.size() != images[j].pixels.size() || images[i].pixels.empty()) continue;
      const double share = ShareDifferent(images[i], images[j]);
      // With the default share of 0.01, two 1280x720 images (921600 pixels) look the same when
      // fewer than 9216 pixels differ.
      if (share < minDifference) {
        std::cerr << images[i].path << " and " << images[j].path << " look the same ("
                  << share * 100 << "% of pixels differ)\n";
        ++failures;
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
