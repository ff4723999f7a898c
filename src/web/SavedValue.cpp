/*
 * Turns a value into the text of one storage item and back: the first character gives the type and
 * the rest the value, so DecodeValue restores what EncodeValue wrote.
 */
#include "web/SavedValue.h"

#include <charconv>
#include <cstdint>

namespace turf::web {

std::string EncodeValue(const StoredValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return "i" + std::to_string(*i);
  return "s" + std::get<std::string>(value);
}

std::optional<StoredValue> DecodeValue(std::string_view item, std::string& why) {
  if (item.empty()) {
    why = "empty, no type";
    return std::nullopt;
  }
  const std::string_view body = item.substr(1);
  switch (item.front()) {
    case 's':
      // Taken verbatim, so a lone "s" is a valid empty string, while an item without even the
      // letter is refused above.
      return StoredValue(std::string(body));
    case 'i': {
      std::int32_t v = 0;
      // Plain decimal only: from_chars takes no blanks, no '+', no fraction; it reports a
      // number past 32 bits as out of range.
      const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
      // The end check refuses trailing text: for "i12x" from_chars succeeds with 12 but stops at
      // the x.
      if (body.empty() || ec != std::errc() || end != body.data() + body.size()) {
        why = "type int but the value \"" + std::string(body.substr(0, 24)) +
              "\" is not a 32-bit integer";
        return std::nullopt;
      }
      return StoredValue(v);
    }
    default:
      why = "unknown type '" + std::string(1, item.front()) + "'";
      return std::nullopt;
  }
}

}  // namespace turf::web
