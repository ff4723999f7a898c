#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/GameObject.h"

// Lists of objects or elements indexed by a number the game reads from its save (the game's
// per-continent maps, backdrops, pages, tabs, bars and labels, indexed by the continent under
// "MySelection"). A hostile or damaged save can hold any integer there, so every access goes
// through these: an index without an entry reaches nothing.
namespace turf {

template <class T>
T* EntryAt(const std::vector<T*>& list, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index)];
}

// Hides every entry, then shows the one at `index` (none when it has no entry).
inline void ShowOnly(const std::vector<GameObject*>& entries, std::int32_t index) {
  for (GameObject* entry : entries) entry->SetShown(false);
  if (GameObject* own = EntryAt(entries, index)) own->SetShown(true);
}

}  // namespace turf
