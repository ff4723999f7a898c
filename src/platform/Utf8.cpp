#include "platform/Utf8.h"

#include <cstdint>

#include "platform/Utf8Graphemes.h"

namespace turf {

std::size_t DecodeCharacter(std::string_view s, std::size_t i, std::uint32_t& codePoint) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    codePoint = b0;
    return 1;
  }
  std::size_t len = 0;
  std::uint32_t cp = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, cp = b0 & 0x07;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not valid text.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
  if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
  codePoint = cp;
  return len;
}

namespace {

std::size_t ValidSequenceLength(std::string_view s, std::size_t i) {
  std::uint32_t ignored = 0;
  return DecodeCharacter(s, i, ignored);
}

}  // namespace

std::string SanitizeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t len = ValidSequenceLength(bytes, i);
    if (len == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(bytes.substr(i, len));
      i += len;
    }
  }
  return out;
}

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) != 0x80) units += 1;  // a lead byte starts a character
    if (c >= 0xF0) units += 1;           // four-byte characters need a surrogate pair
  }
  return units;
}

void AppendWithinLimit(std::string& text, std::string_view typed, std::size_t limit) {
  // Whole characters as the player sees them: a cluster that joins the text's last one (a
  // combining accent after its letter) may extend it, a cluster that does not fit is dropped
  // whole, and so is everything after it.
  const std::size_t before = text.size();
  text.append(typed);
  std::size_t keep = before;
  std::size_t units = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = GraphemeEnd(text, at);
    units += Utf16Length(std::string_view(text).substr(at, end - at));
    if (units > limit) break;
    if (end > before) keep = end;
    at = end;
  }
  text.resize(keep);
}

namespace {

// The length of the directional control at text[i] (3 bytes of UTF-8), or 0.
std::size_t DirectionalControlAt(std::string_view text, std::size_t i) {
  if (i + 2 >= text.size() || text[i] != '\xE2') return 0;
  const auto b1 = static_cast<unsigned char>(text[i + 1]);
  const auto b2 = static_cast<unsigned char>(text[i + 2]);
  const bool embedding = b1 == 0x80 && b2 >= 0xAA && b2 <= 0xAE;  // U+202A..U+202E
  const bool isolate = b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9;    // U+2066..U+2069
  return embedding || isolate ? 3 : 0;
}

}  // namespace

std::string_view DrawnText(std::string_view text, std::string& buffer) {
  std::size_t i = 0;
  while (i < text.size() && DirectionalControlAt(text, i) == 0) ++i;
  if (i == text.size()) return text;
  buffer.assign(text.substr(0, i));
  while (i < text.size()) {
    if (const std::size_t skip = DirectionalControlAt(text, i)) {
      i += skip;
    } else {
      buffer += text[i++];
    }
  }
  return buffer;
}

void EraseLastCharacter(std::string& text) {
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((c & 0xC0) != 0x80) return;
  }
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace turf
