#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "feedback/FrameStep.h"
#include "sound/MusicSynth.h"
#include "sound/SoundEffects.h"
#include "sound/SoundMixer.h"

namespace turf::web {

// The game's sound in the page: the shared mixer (theme and effects, under its limiter) fed to
// Web Audio, which asks for it buffer by buffer. The theme plays while the audio player with
// the theme clip is playing, as on the desktop; effects come from the frame's feedback. The
// sounds are made by the shared synthesis the first time any is wanted, at the page's own
// sample rate. Browsers let sound start only once the player has touched the page; until then
// the page's audio waits and starts at the first tap or key.
class PageSound {
 public:
  static constexpr int kBufferFrames = 2048;

  // Once a frame: `music` is the frame's theme player, `effects` has one bit per
  // sound::Effect, `muted` is the sound switch.
  void Sync(const render::Music& music, bool muted, std::uint32_t effects);
  // Makes the sounds now, if not yet made: a good moment is a still screen (the splash), so
  // the tenth of a second it takes is not a hitch in anything that moves.
  void Prepare() { Begin(); }
  // The sounds are made (or cannot be, the page having no audio).
  bool prepared() const { return made_ != nullptr || unavailable_; }
  // The page's audio asks for the next `frames` stereo frames (at most kBufferFrames).
  const std::int16_t* Render(int frames);

 private:
  bool Begin();

  struct Made {
    sound::Pcm theme;
    sound::EffectBank effects;
  };
  std::unique_ptr<Made> made_;
  std::unique_ptr<sound::SoundMixer> mixer_;
  std::vector<std::int16_t> buffer_ = std::vector<std::int16_t>(2 * kBufferFrames);
  bool unavailable_ = false;
};

}  // namespace turf::web
