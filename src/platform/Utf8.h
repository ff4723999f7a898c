#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace turf {

// Replaces every invalid UTF-8 sequence by U+FFFD, so the rest of the game only sees valid text.
std::string SanitizeUtf8(std::string_view bytes);

// Length of the valid UTF-8 sequence at s[i] (and the code point it encodes), or 0 when the
// bytes there are not one.
std::size_t DecodeCharacter(std::string_view s, std::size_t i, std::uint32_t& codePoint);

// Appends the UTF-8 encoding of `cp` (at most U+10FFFF) to `out`.
void AppendUtf8(std::string& out, std::uint32_t cp);

// Length of valid UTF-8 text in UTF-16 code units: characters outside the Basic Multilingual
// Plane (emoji) count 2, which is how the name rules measure a name.
std::size_t Utf16Length(std::string_view utf8);

// Appends the characters of `typed` (valid UTF-8) to `text` while the result stays within
// `limit` UTF-16 units; a character that would pass the limit is dropped whole, and with it
// the rest of `typed`. A character is what the player sees as one (Utf8Graphemes.h): an
// emoji sequence, a flag or a letter with its accents is never cut.
void AppendWithinLimit(std::string& text, std::string_view typed, std::size_t limit);

// The text as the painters draw it: without the explicit directional controls (embeddings,
// overrides and isolates, U+202A..U+202E and U+2066..U+2069), which draw nothing themselves. A
// name holding a right-to-left override would otherwise reverse the rest of the line it is
// shown in (the " !" of the welcome); its letters keep their own direction, and what is stored
// stays as typed. Answers `text` itself when it holds none, else `buffer` filled.
std::string_view DrawnText(std::string_view text, std::string& buffer);

// Removes the last character (not the last byte).
void EraseLastCharacter(std::string& text);

}  // namespace turf
