#pragma once

#include <cstdint>
#include <vector>

#include "platform/GameObject.h"

// The battle screens keep one entry per continent in their lists and index them by the
// continent stored under "MySelection". A hostile or damaged save can hold any integer there,
// so every access goes through these: an index without an entry reaches nothing.
namespace turf::battle {

template <class T>
T* ContinentEntry(const std::vector<T*>& list, std::int32_t continent) {
  if (continent < 0 || static_cast<std::size_t>(continent) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(continent)];
}

// Hides every backdrop, then shows the continent's own (none when it has no entry).
inline void ShowOnlyBackdrop(const std::vector<GameObject*>& backdrops, std::int32_t continent) {
  for (GameObject* backdrop : backdrops) backdrop->SetActive(false);
  if (GameObject* own = ContinentEntry(backdrops, continent)) own->SetActive(true);
}

}  // namespace turf::battle
