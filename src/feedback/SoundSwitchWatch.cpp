#include "feedback/SoundSwitchWatch.h"

#include "platform/ElementWalk.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "scenes/SoundSwitch.h"

namespace turf::render {

void SoundSwitchWatch::Update(const Engine& engine) {
  if (engine.generation() != generation_) {
    generation_ = engine.generation();
    switch_ = nullptr;
    ForEachObject(engine, [this](const GameObject& o) {
      if (switch_ == nullptr) switch_ = o.Get<SoundSwitch>();
    });
    // Before the gameplay scene (the splash) there is no switch, and the choice holds all the same.
    muted_ = startMuted_ || settings_.muted();
    if (switch_ != nullptr) switch_->SetMuted(muted_);
    return;
  }
  if (switch_ == nullptr || switch_->muted() == muted_) return;
  muted_ = switch_->muted();
  settings_.SetMuted(muted_);
  startMuted_ = false;  // the player's own choice from now on
}

}  // namespace turf::render
