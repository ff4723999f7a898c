#pragma once

#include <vector>

#include "access/AccessibleFrame.h"
#include "access/Announcer.h"
#include "access/KeyboardFocus.h"
#include "platform/DrawnFrame.h"
#include "render/Viewport.h"

namespace turf {
class Engine;
}

namespace turf::web {

class PageInput;
class WebGame;

// The game for assistive technology and the keyboard in the page (access.js): over the canvas,
// one real button per live control and the screen's texts in reading order, placed where they
// are drawn and invisible, and a polite live region saying what changed. The page moves the
// focus through the buttons (Tab, a screen reader's own moves); the control focused there wears
// a ring on the canvas, and activating its button taps it through the page's pointer path.
//
// The layer is rewritten only when what it says changed, and looked at only after a frame
// whose signature changed: a still screen costs it nothing.
class PageAccess {
 public:
  // The page calls back with `game`'s handle.
  explicit PageAccess(const WebGame& game) : game_(game) {}

  // After a frame whose description changed (`frame` as painted, the feedback's items and the
  // ring among them): `announcer` (the frame step's, which hears every frame run) says what
  // changed.
  void Update(const Engine& engine, const DrawnFrame& frame, const render::Viewport& view,
              render::Announcer& announcer);
  // Adds the ring round the control the page's focus is on.
  void AppendRing(const Engine& engine, DrawnFrame& frame) const;
  // The page's focus is on the layer's item `index` now (-1: off the layer).
  void Focus(const Engine& engine, int index);
  // The page activated item `index`: a tap at its centre, down and up, as a finger gives it.
  // True when it reached a text field (the page then gives its own input the focus).
  bool Press(int index, PageInput& input, const render::Viewport& view);

 private:
  const WebGame& game_;
  render::AccessibleFrame shown_;
  render::AccessibleFrame next_;
  render::Viewport view_;
  bool sent_ = false;
  std::vector<render::Announcement> said_;
  render::KeyboardFocus focus_;
};

}  // namespace turf::web
