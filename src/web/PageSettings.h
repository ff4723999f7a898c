#pragma once

#include "feedback/SoundSwitchWatch.h"

namespace turf::web {

// The player's own settings in the browser: one localStorage item of their own, apart from
// the game's save (whose items hold only the game's keys). Storage that cannot be read or
// written leaves the setting for this visit only.
class PageSettings : public render::SettingsStore {
 public:
  PageSettings();
  bool muted() const override { return muted_; }
  void SetMuted(bool muted) override;
  // The system's prefers-reduced-motion as the page opened.
  bool reducedMotion() const override { return reducedMotion_; }

 private:
  bool muted_ = false;
  bool reducedMotion_ = false;
};

}  // namespace turf::web
