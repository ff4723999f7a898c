#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/PreferenceStore.h"

namespace turf::web {

// How the browser keeps one of the game's values in the page's storage, whose items are
// strings: one item per key, named kItemPrefix + key, holding a type letter and the value
// ("i700" for an integer, "sTony" for a string).
inline constexpr std::string_view kItemPrefix = "turf-empire/";

std::string EncodeValue(const StoredValue& value);

// The value an item holds, or nothing with `why` set when it is not one: an unknown type
// letter, an integer that is not plain decimal or does not fit 32 bits. Such an item is
// skipped, as the desktop skips a hostile row of its save file, and kept (SavedItems.h).
std::optional<StoredValue> DecodeValue(std::string_view item, std::string& why);

}  // namespace turf::web
