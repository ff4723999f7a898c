#pragma once

#include <cstdint>
#include <string_view>

namespace turf {

// The closed list of screen elements. Whatever treats elements by kind (hit testing, the
// painters, the kept frame's signature, the runner's `dump`, the monkey, the music) switches
// over it with no default, so a kind added here fails to build until every one of them says
// what it does with it.
enum class ElementKind : std::uint8_t { Panel, Fill, Picture, Button, Input, Label, Audio };

inline constexpr int kElementKindCount = 7;

// What the runner's `dump` calls each kind.
constexpr std::string_view ElementKindName(ElementKind kind) {
  switch (kind) {
    case ElementKind::Panel:
      return "panel";
    case ElementKind::Fill:
      return "fill";
    case ElementKind::Picture:
      return "picture";
    case ElementKind::Button:
      return "button";
    case ElementKind::Input:
      return "input";
    case ElementKind::Label:
      return "label";
    case ElementKind::Audio:
      return "audio";
  }
  return {};
}

}  // namespace turf
