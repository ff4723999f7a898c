#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace turf::app {

// DejaVu Sans, regular and bold, read once from the system's font folder and opened at every
// pixel size the window needs, so text is rasterised for the screen rather than scaled.
class FontSet {
 public:
  FontSet() = default;
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // Reads both fonts from `folder`; false with `error` set when either cannot be read.
  bool Load(const std::string& folder, std::string& error);
  TTF_Font* At(int pixelSize, bool bold);

 private:
  std::vector<unsigned char> regular_;
  std::vector<unsigned char> bold_;
  std::map<std::pair<int, bool>, TTF_Font*> open_;
};

}  // namespace turf::app
