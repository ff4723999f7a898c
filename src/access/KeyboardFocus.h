#pragma once

#include <cstdint>
#include <vector>

#include "access/AccessibleFrame.h"
#include "platform/DrawnFrame.h"

namespace turf {
class Component;
class Engine;
}  // namespace turf

namespace turf::render {

// Which control the keyboard is on, for play without a pointer: Tab and Shift+Tab move it
// through the live controls in reading order, Enter or Space press it with a tap at its
// centre, the very input a finger gives, so the same rules answer it. A ring drawn around it
// shows where it is. It holds no control that has gone or is covered: the next frame finds it
// no longer live and the ring is gone with it.
class KeyboardFocus {
 public:
  // To the next control after the one held (`step` 1) or the one before it (-1), wrapping
  // round; from none, the first or the last. Nothing when the screen has no control.
  void Move(const Engine& engine, const DrawnFrame& frame, int step);
  // Holds `control` (a live button or field), or nothing.
  void Set(const Engine& engine, const Component* control);
  void Clear() { control_ = nullptr; }

  // The control held, if it is still live and on top at its centre; else null.
  const Component* Current(const Engine& engine) const;
  // Queues a tap at the held control's centre; false when there is none to press.
  bool Press(Engine& engine) const;
  // The ring around the held control, drawn over everything else (after the feedback);
  // nothing when no control is held.
  void AppendRing(const Engine& engine, std::vector<DrawnItem>& out) const;

 private:
  const Component* control_ = nullptr;
  std::uint64_t generation_ = 0;
  AccessibleFrame scratch_;
};

// The ring's thickness and its distance outside the control, in reference units.
inline constexpr float kFocusRingWidth = 6;
inline constexpr float kFocusRingGap = 4;

}  // namespace turf::render
