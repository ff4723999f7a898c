#include "platform/Utf8Graphemes.h"

#include <algorithm>

#include "platform/Utf8.h"

namespace turf {

GraphemeProperty GraphemePropertyOf(std::uint32_t codePoint) {
  // Hangul syllables: LV every 28th code point from U+AC00, LVT between.
  if (codePoint >= 0xAC00 && codePoint <= 0xD7A3) {
    return (codePoint - 0xAC00) % 28 == 0 ? GraphemeProperty::LV : GraphemeProperty::LVT;
  }
  const std::uint32_t* runs = kGraphemeRuns;
  const std::uint32_t* after =
      std::upper_bound(runs, runs + kGraphemeRunCount, (codePoint << 4) | 0xFu);
  return after == runs ? GraphemeProperty::Other
                       : static_cast<GraphemeProperty>(*(after - 1) & 0xFu);
}

namespace {

using P = GraphemeProperty;

bool IsControl(P p) {
  return p == P::Control || p == P::CR || p == P::LF;
}

// No break between `before` and `next` (rules GB3 to GB13 of UAX #29). `regional` counts the
// regional indicators that end the cluster so far; `joinerAfterPicture` says the cluster ends
// in an emoji, its extenders and a ZWJ.
bool Joins(P before, P next, int regional, bool joinerAfterPicture) {
  if (before == P::CR && next == P::LF) return true;
  if (IsControl(before) || IsControl(next)) return false;
  if (before == P::L && (next == P::L || next == P::V || next == P::LV || next == P::LVT)) {
    return true;
  }
  if ((before == P::LV || before == P::V) && (next == P::V || next == P::T)) return true;
  if ((before == P::LVT || before == P::T) && next == P::T) return true;
  if (next == P::Extend || next == P::ZWJ || next == P::SpacingMark) return true;
  if (before == P::Prepend) return true;
  if (joinerAfterPicture && next == P::ExtendedPictographic) return true;
  return before == P::RegionalIndicator && next == P::RegionalIndicator && regional % 2 == 1;
}

}  // namespace

std::size_t GraphemeEnd(std::string_view text, std::size_t at) {
  if (at >= text.size()) return text.size();
  std::uint32_t cp = 0;
  std::size_t length = DecodeCharacter(text, at, cp);
  if (length == 0) return at + 1;
  P before = GraphemePropertyOf(cp);
  int regional = before == P::RegionalIndicator ? 1 : 0;
  bool picture = before == P::ExtendedPictographic;  // an emoji and its extenders so far
  bool joinerAfterPicture = false;
  std::size_t end = at + length;
  while (end < text.size()) {
    length = DecodeCharacter(text, end, cp);
    if (length == 0) break;
    const P next = GraphemePropertyOf(cp);
    if (!Joins(before, next, regional, joinerAfterPicture)) break;
    joinerAfterPicture = picture && next == P::ZWJ;
    picture = next == P::ExtendedPictographic || (picture && next == P::Extend);
    regional = next == P::RegionalIndicator ? regional + 1 : 0;
    before = next;
    end += length;
  }
  return end;
}

}  // namespace turf
