#pragma once

#include <cstdint>
#include <utility>

#include "access/KeyboardFocus.h"
#include "app/SceneRenderer.h"
#include "platform/DrawnFrame.h"

union SDL_Event;

namespace turf {
class Engine;
class TextInput;
}  // namespace turf

namespace turf::app {

class Display;

// Turns SDL's events into the engine's input: taps at reference coordinates, typed text for
// the focused text field, Enter for its confirm button, Escape and Android's back key for the
// button a scene marks as its back button. The engine decides what a tap reaches. Tab and
// Shift+Tab move the keyboard's focus through the live controls, Enter and Space press the one
// it is on (Enter, with no control chosen, confirms the text field as before).
class InputRouter {
 public:
  InputRouter(Engine& engine, Display& display) : engine_(engine), display_(display) {}

  // Returns false when the player asked to quit.
  bool Handle(const SDL_Event& event);
  // Turns SDL's text input on while a live text field has the focus, and off otherwise.
  void SyncTextInput();
  const Pointer& pointer() const { return pointer_; }
  const render::KeyboardFocus& focus() const { return focus_; }

 private:
  // Mouse events come in window coordinates, which differ from pixels on dense screens.
  std::pair<float, float> MousePixels(int windowX, int windowY) const;
  void Tap(float pixelX, float pixelY);
  void MovePointer(float pixelX, float pixelY);
  void PressBack();
  TextInput* LiveFocus() const;
  void MoveFocus(int step);
  // Enter or Space on the focused control; false when it is for the text field instead.
  bool PressFocused();

  Engine& engine_;
  Display& display_;
  Pointer pointer_;
  bool textInputOn_ = false;
  render::KeyboardFocus focus_;
  // A Space that pressed a control: the text it also types goes to no field.
  bool spacePressed_ = false;
  DrawnFrame scratch_;
};

}  // namespace turf::app
