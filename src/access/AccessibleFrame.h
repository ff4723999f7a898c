#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/DrawnFrame.h"
#include "platform/Geometry.h"

namespace turf {
class Component;
class Engine;
class GameObject;
}  // namespace turf

namespace turf::render {

// One thing on screen as assistive technology is told it: a text to read, a button to press or
// a text field to type in, named as a sighted player would name it, where it stands.
struct AccessibleItem {
  enum class Role : std::uint8_t { Text, Button, Field };
  Role role = Role::Text;
  std::string name;
  Rect rect;  // in reference units
  // A button that can be pressed now; one that cannot says so (it is still there to find).
  bool pressable = true;
  // The label, button or field it stands for: a key that stays the same from frame to frame
  // while the element lives (within one generation).
  const Component* element = nullptr;

  bool operator==(const AccessibleItem& other) const {
    return role == other.role && name == other.name && rect.x == other.rect.x &&
           rect.y == other.rect.y && rect.w == other.rect.w && rect.h == other.rect.h &&
           pressable == other.pressable && element == other.element;
  }
};

// What a frame shows to someone who cannot see it, in reading order (rows from the top, each
// from the left): every text that is not covered and every live control, that is every button
// or field a tap at its centre would reach.
struct AccessibleFrame {
  std::uint64_t generation = 0;
  std::vector<AccessibleItem> items;

  bool operator==(const AccessibleFrame& other) const = default;
  // The controls alone, in reading order.
  std::vector<const AccessibleItem*> Controls() const;
};

// Writes down the accessible side of `frame`, the frame the engine shows now (DescribeFrame's);
// items drawn over it by the feedback, which stand for no element of their own, are left out.
//
// A button is named by its caption. Where its caption alone would not tell it from another
// control (the three "Buy" of a page) or it buys something, the name of the block it stands in
// comes first: "Seeds: Buy", "North America: Open".
void DescribeAccessibly(const Engine& engine, const DrawnFrame& frame, AccessibleFrame& out);

// The first text of the block `object` stands in, outside `object` itself: what names the
// block (a card's title, an upgrade's name). Empty when there is none.
std::string BlockName(const GameObject& object);

}  // namespace turf::render
