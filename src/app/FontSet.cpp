/*
 * Keeps both font files in memory and opens them at each pixel size on demand, so Load has to come
 * before At. The open fonts read from those bytes, which must stay unchanged while any font is
 * open.
 */
#include "app/FontSet.h"

#include <SDL_ttf.h>

#include <fstream>

namespace turf::app {

namespace {

// A window being resized passes through many sizes; past this many, start afresh.
constexpr std::size_t kMaxOpenSizes = 48;

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
  // Opening at the end makes tellg give the file's size; an empty file counts as unreadable.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size <= 0) return false;
  out.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

}  // namespace

FontSet::~FontSet() {
  for (auto& [key, font] : open_) TTF_CloseFont(font);
}

bool FontSet::Load(const std::string& folder, std::string& error) {
  for (auto [name, bytes] :
       {std::pair{"DejaVuSans.ttf", &regular_}, std::pair{"DejaVuSans-Bold.ttf", &bold_}}) {
    const std::string path = folder + "/" + name;
    if (!ReadFile(path, *bytes)) {
      error = "cannot read the font " + path + " (the package fonts-dejavu-core provides it)";
      return false;
    }
  }
  return true;
}

TTF_Font* FontSet::At(int pixelSize, bool bold) {
  if (pixelSize < 1) pixelSize = 1;
  const auto key = std::pair{pixelSize, bold};
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  // Regular and bold at one size take two entries. With 48 open, the next new one closes them all,
  // so a font from an earlier call must not be kept across calls.
  if (open_.size() >= kMaxOpenSizes) {
    for (auto& [k, font] : open_) TTF_CloseFont(font);
    open_.clear();
  }
  const std::vector<unsigned char>& bytes = bold ? bold_ : regular_;
  if (bytes.empty()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL_ttf close `rw` itself, but the font bytes stay with this class.
  TTF_Font* font = TTF_OpenFontRW(rw, 1, pixelSize);
  if (font != nullptr) open_.emplace(key, font);
  return font;
}

}  // namespace turf::app
