#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace turf {

// Unicode's grapheme cluster break property of a code point (UAX #29), in the order the
// generated table (Utf8GraphemeTable.cpp) numbers them.
enum class GraphemeProperty : std::uint8_t {
  Other,
  CR,
  LF,
  Control,
  Extend,
  ZWJ,
  RegionalIndicator,
  Prepend,
  SpacingMark,
  L,
  V,
  T,
  LV,
  LVT,
  ExtendedPictographic,
};

GraphemeProperty GraphemePropertyOf(std::uint32_t codePoint);

// The end (a byte offset) of the user-perceived character that starts at byte `at` of valid
// UTF-8 text: a letter with its combining marks, an emoji with its modifiers and the emoji it
// joins with ZWJ, a flag's two regional indicators, a Hangul syllable's jamo (Unicode's
// extended grapheme clusters). Invalid bytes stand alone.
std::size_t GraphemeEnd(std::string_view text, std::size_t at);

extern const std::uint32_t kGraphemeRuns[];
extern const std::size_t kGraphemeRunCount;

}  // namespace turf
