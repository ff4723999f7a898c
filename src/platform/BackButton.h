#pragma once

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace turf {

// The back button a front end's back key (Escape, Android's back, the browser's back) presses
// now: the first scene's marked back button that is live and pressable, or null.
inline Button* LiveBackButton(const Engine& engine) {
  for (const Scene* scene : engine.scenes()) {
    Button* button = scene->backButton();
    if (button != nullptr && button->live() && button->pressable) return button;
  }
  return nullptr;
}

}  // namespace turf
