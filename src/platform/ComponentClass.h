#pragma once

#include <array>
#include <type_traits>

namespace turf {

// Which class a component is, for GameObject::Get, without the language's run-time type
// information: the browser build goes without it, which spares its module a type name and a
// type record for every polymorphic class and every function object. A class's key is the
// address of its own constant; the value means nothing.
struct ComponentClassKey {
  char unused = 0;
};
template <class T>
inline constexpr ComponentClassKey kComponentClassKey{};

// The classes besides its own that a component is found as. A class that others derive from,
// and that a lookup should find through them, names itself in its `FoundAs` (UpgradePanel:
// `using FoundAs = ComponentClasses<UpgradePanel>;`), and every such class it derives from in
// turn; its derived classes inherit the list. A class found only as itself may be looked up
// only if it is final, so that nothing derives from it unseen (GameObject::Get checks). The
// list is what a lookup knows of a class's bases: one left out of it is not found.
template <class... Classes>
struct ComponentClasses {};

template <class T, class... Classes>
constexpr bool FoundAs(ComponentClasses<Classes...>) {
  return (std::is_same_v<T, Classes> || ...);
}

// The keys a component of class T matches, its own first, ending in null.
template <class T, class... Classes>
constexpr auto ClassKeysOf(ComponentClasses<Classes...>) {
  static_assert((std::is_base_of_v<Classes, T> && ...), "a class is found only as its bases");
  return std::array<const ComponentClassKey*, sizeof...(Classes) + 2>{
      &kComponentClassKey<T>, &kComponentClassKey<Classes>..., nullptr};
}
template <class T>
inline constexpr auto kClassKeys = ClassKeysOf<T>(typename T::FoundAs{});

// Whether GameObject::Get may look for class T: no class can derive from it unseen.
template <class T>
inline constexpr bool kLookedUpSoundly = std::is_final_v<T> || FoundAs<T>(typename T::FoundAs{});

}  // namespace turf
