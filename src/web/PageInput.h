#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/DrawnFrame.h"
#include "render/Viewport.h"

namespace turf {
class Engine;
class TextInput;
}  // namespace turf

namespace turf::web {

// Turns the page's events into the engine's input, as the desktop program turns SDL's: a
// pointer (mouse, finger or pen) lifted inside the frame is a tap at reference coordinates;
// the name field is typed in a real HTML input laid over the game's field while it has the
// focus, so a phone's keyboard and composition work; Enter presses the field's confirm button;
// Escape and the browser's back are the game's back key (AnswerBack).
class PageInput {
 public:
  enum class PointerEvent { Move = 0, Down = 1, Up = 2, Cancel = 3, Leave = 4 };

  explicit PageInput(Engine& engine) : engine_(engine) {}

  // At output pixel (x, y). Returns true for a lift that reached a live text field, so the
  // page can give its HTML input the focus while the tap's gesture still lets a keyboard open.
  bool Pointer(PointerEvent event, float x, float y, const render::Viewport& view);
  // The HTML input's whole text: the game's field takes it under its own rules (valid UTF-8,
  // its limit) and answers what it holds, which the page shows in place of what was typed.
  const std::string& SetText(std::string_view typed);
  void Enter();
  // The back key: returns false only when the game may be left (the home screen is on top),
  // true when it pressed a back button or kept the player where they are.
  bool Back();
  // Once a frame, after the engine ran: shows, places or hides the HTML input.
  void SyncField(const render::Viewport& view);

  const turf::Pointer& pointer() const { return pointer_; }

 private:
  TextInput* LiveFocus() const;

  Engine& engine_;
  turf::Pointer pointer_;
  TextInput* tapped_ = nullptr;  // the field the last tap reached
  std::uint64_t tappedGeneration_ = 0;
  std::string ignored_;
  const TextInput* shown_ = nullptr;
  Rect shownAt_;
  float shownScale_ = 0;
};

}  // namespace turf::web
