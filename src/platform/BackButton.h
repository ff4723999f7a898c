#pragma once

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace turf {

// What the back key (Escape, Android's back, the browser's back) did.
enum class BackAnswer {
  Pressed,   // a back button of the game took it
  Stayed,    // nothing to go back to on this screen: the player stays where they are
  MayLeave,  // the home screen is on top: a front end may leave the game (the page goes back)
};

// The back button the back key presses now: the first marked one, scene by scene, that is live
// and pressable, or null.
inline Button* LiveBackButton(const Engine& engine) {
  for (const Scene* scene : engine.scenes()) {
    for (Button* button : scene->backButtons()) {
      if (button->live() && button->pressable) return button;
    }
  }
  return nullptr;
}

// Whether `home` is what the player sees and touches: active, and what a touch at its middle
// reaches is part of it, not a loading screen or a dialog laid over it.
inline bool OnTop(const Engine& engine, const GameObject& home) {
  if (!home.active()) return false;
  const Rect r = home.AbsoluteRect();
  const Component* hit = engine.HitTest(r.x + r.w / 2, r.y + r.h / 2);
  for (const GameObject* o = hit != nullptr ? &hit->gameObject() : nullptr; o != nullptr;
       o = o->parent()) {
    if (o == &home) return true;
  }
  return false;
}

// The back key, as every front end answers it: it presses the live back button; where none
// is offered (a battle under way, its preparation, a loading run, the name entry) it does
// nothing, so it never leaves the game halfway; only from the home screen may it leave.
inline BackAnswer AnswerBack(Engine& engine) {
  if (Button* button = LiveBackButton(engine)) {
    engine.QueuePress(*button);
    return BackAnswer::Pressed;
  }
  for (const Scene* scene : engine.scenes()) {
    if (scene->home() != nullptr && OnTop(engine, *scene->home())) return BackAnswer::MayLeave;
  }
  return BackAnswer::Stayed;
}

}  // namespace turf
