#pragma once

#include <cstdint>

namespace turf {
class Engine;
class SoundSwitch;
}  // namespace turf

namespace turf::render {

// Where a front end keeps the player's own settings, apart from the game's save: a file
// beside the save on the desktop (app::SettingsFile), a localStorage item of its own in the
// browser. The game's save holds only the game's keys.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual bool muted() const = 0;
  virtual void SetMuted(bool muted) = 0;
  // The player asked for less motion (the system's setting, the desktop's --reduced-motion):
  // the feedback's rising, shaking, easing and pulsing become instant changes.
  virtual bool reducedMotion() const { return false; }
};

// Keeps the top bar's sound switch and the settings in step: a switch that appears (every
// run builds its own) takes the remembered choice, and a tap on it is remembered at once. The
// front end plays by muted().
class SoundSwitchWatch {
 public:
  // With `startMuted` (the desktop's --mute), the run starts muted whatever is remembered;
  // only a tap on the switch changes what is remembered.
  explicit SoundSwitchWatch(SettingsStore& settings, bool startMuted = false)
      : settings_(settings), startMuted_(startMuted) {}

  // Once after each frame.
  void Update(const Engine& engine);
  bool muted() const { return muted_; }

 private:
  SettingsStore& settings_;
  bool startMuted_;
  bool muted_ = false;
  SoundSwitch* switch_ = nullptr;
  std::uint64_t generation_ = ~std::uint64_t{0};
};

}  // namespace turf::render
