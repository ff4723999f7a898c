/*
 * Translates SDL events into pointer state, taps, text and presses for the engine. Mouse and
 * finger positions are both brought to output pixels and then, through MovePointer, to reference
 * coordinates, so one tap path serves both. Keys go either to the live text field or to the
 * control chosen with Tab, and PressFocused decides between the two. SyncTextInput stands apart
 * from event handling: the play loop calls it after each game step, when the focus may have
 * changed.
 */
#include "app/InputRouter.h"

#include <SDL.h>

#include <string_view>

#include "app/Display.h"
#include "platform/BackButton.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TextInput.h"

namespace turf::app {

// A focused field that is not live counts as no focus at all, so typed text, Backspace and Enter
// pass it by.
TextInput* InputRouter::LiveFocus() const {
  TextInput* input = engine_.focusedInput();
  return input != nullptr && input->live() ? input : nullptr;
}

std::pair<float, float> InputRouter::MousePixels(int windowX, int windowY) const {
  float px = 0, py = 0;
  display_.WindowToPixels(static_cast<float>(windowX), static_cast<float>(windowY), px, py);
  return {px, py};
}

// The position is stored even when it lies outside the frame; only `inside` tells the two cases
// apart, and Tap relies on it being fresh.
void InputRouter::MovePointer(float px, float py) {
  const render::Viewport view = display_.CurrentViewport();
  view.ToReference(px, py, pointer_.x, pointer_.y);
  pointer_.inside = view.OnFrame(pointer_.x, pointer_.y);
}

void InputRouter::Tap(float px, float py) {
  MovePointer(px, py);
  if (pointer_.inside) engine_.QueueTap(pointer_.x, pointer_.y);
}

void InputRouter::PressBack() {
  // Even on the home screen the window stays: the desktop game is left by closing it.
  AnswerBack(engine_);
}

void InputRouter::MoveFocus(int step) {
  // The frame is described afresh, so the step is taken through the controls as they are now and
  // not as they were last drawn.
  DescribeFrame(engine_, pointer_, scratch_);
  focus_.Move(engine_, scratch_, step);
}

bool InputRouter::PressFocused() {
  const Component* on = focus_.Current(engine_);
  TextInput* input = LiveFocus();
  // Typing in the field, the keys are its own until Tab takes the focus to a control.
  if (on == nullptr || (input != nullptr && on == input)) return false;
  return focus_.Press(engine_);
}

bool InputRouter::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      return false;
    case SDL_MOUSEMOTION: {
      const auto [px, py] = MousePixels(e.motion.x, e.motion.y);
      MovePointer(px, py);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      // Pressing only marks the pointer as held. The tap is queued on release, at the place of
      // release.
      if (e.button.button == SDL_BUTTON_LEFT) pointer_.down = true;
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) {
        pointer_.down = false;
        const auto [px, py] = MousePixels(e.button.x, e.button.y);
        Tap(px, py);
      }
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointer_.inside = false;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      // Finger positions come as shares of the window; the finger is the pointer while down.
      const render::Viewport view = display_.CurrentViewport();
      // A share of 0.5 on an output 900 pixels wide gives 450, which is already in output pixels,
      // so MousePixels has no part here.
      const float px = e.tfinger.x * static_cast<float>(view.pixelWidth);
      const float py = e.tfinger.y * static_cast<float>(view.pixelHeight);
      if (e.type == SDL_FINGERDOWN) {
        MovePointer(px, py);
        pointer_.down = true;
      } else {
        pointer_.down = false;
        // Tap moves the pointer and sets `inside` again, so `inside` has to be cleared after it,
        // not before.
        Tap(px, py);
        pointer_.inside = false;  // no hover once the finger has lifted
      }
      break;
    }
    case SDL_TEXTINPUT:
      // Only a lone space is swallowed, and only once for each press; other text still reaches the
      // field.
      if (spacePressed_ && std::string_view(e.text.text) == " ") {
        spacePressed_ = false;
        break;
      }
      if (TextInput* input = LiveFocus()) engine_.QueueText(*input, e.text.text);
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = e.key.keysym.sym;
      // Each key press starts clean, so a Space whose text never arrived cannot swallow text that
      // follows another key.
      spacePressed_ = false;
      if (key == SDLK_BACKSPACE) {
        if (TextInput* input = LiveFocus()) input->Backspace();
      } else if (key == SDLK_TAB) {
        MoveFocus((e.key.keysym.mod & KMOD_SHIFT) != 0 ? -1 : 1);
      } else if (key == SDLK_SPACE) {
        spacePressed_ = PressFocused();  // held, it repeats: the battle's HIT! is played so
      } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        if (PressFocused()) break;
        TextInput* input = LiveFocus();
        // Holding Enter confirms the field once, because repeats are refused here; a control
        // pressed through PressFocused above does take repeats.
        if (input != nullptr && input->confirm != nullptr && e.key.repeat == 0) {
          engine_.QueuePress(*input->confirm);
        }
      } else if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && e.key.repeat == 0) {
        PressBack();
      }
      break;
    }
    default:
      break;
  }
  return true;
}

void InputRouter::SyncTextInput() {
  const bool wanted = LiveFocus() != nullptr;
  // SDL is called only when the answer changes; textInputOn_ remembers which call was made last.
  if (wanted == textInputOn_) return;
  textInputOn_ = wanted;
  if (wanted) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

}  // namespace turf::app
