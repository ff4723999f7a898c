#pragma once

#include <cstdint>
#include <vector>

#include "platform/GameObject.h"

// Per-continent lists (maps, backdrops, pages, tabs, bars, labels) hold one entry per continent
// and are indexed by the continent stored under "MySelection". A hostile or damaged save can hold
// any integer there, so every access goes through these: an index without an entry reaches nothing.
namespace turf {

template <class T>
T* ContinentEntry(const std::vector<T*>& list, std::int32_t continent) {
  if (continent < 0 || static_cast<std::size_t>(continent) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(continent)];
}

// Hides every entry, then shows the continent's own (none when it has no entry).
inline void ShowOnly(const std::vector<GameObject*>& entries, std::int32_t continent) {
  for (GameObject* entry : entries) entry->SetShown(false);
  if (GameObject* own = ContinentEntry(entries, continent)) own->SetShown(true);
}

}  // namespace turf
