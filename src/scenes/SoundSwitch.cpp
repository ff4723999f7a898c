/*
 * Flips or sets the mute choice and rewrites the caption after each change, if one is attached.
 */
#include "scenes/SoundSwitch.h"

#include "platform/Label.h"
#include "scenes/Texts.h"

namespace turf {

void SoundSwitch::Toggle() {
  SetMuted(!muted_);
}

void SoundSwitch::SetMuted(bool muted) {
  muted_ = muted;
  Show();
}

void SoundSwitch::Show() {
  if (caption != nullptr) caption->SetText(muted_ ? texts::kSoundOff : texts::kSoundOn);
}

}  // namespace turf
