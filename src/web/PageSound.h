#pragma once

#include <cstdint>

#include "feedback/FrameStep.h"

namespace turf::web {

// The game's sound in the page. The shared synthesis makes the theme and the effects once, the
// first time any sound is wanted, at the page's own sample rate; the page (mixer.js) keeps them
// as Web Audio buffers that the browser's audio thread plays, under the shared mixer's rules
// (SoundMixer.h: retriggers, voices, ducking, the limiter's ceiling), which it is given here.
// So nothing is mixed on the page's thread: a frame tells the page only what changed (an
// effect to start, the theme on or off or at a new volume, the sound switch). The theme plays
// while the audio player with the theme clip is playing, as on the desktop; effects come from
// the frame's feedback. Browsers let sound start only once the player has touched the page;
// until then the page's audio waits and starts at the first tap or key.
class PageSound {
 public:
  // Once a frame: `music` is the frame's theme player, `effects` has one bit per
  // sound::Effect, `muted` is the sound switch.
  void Sync(const render::Music& music, bool muted, std::uint32_t effects);
  // Makes the sounds now, if not yet made: a good moment is a still screen (the splash), so
  // the tenth of a second it takes is not a hitch in anything that moves.
  void Prepare() { Begin(); }
  // The sounds are made (or cannot be, the page having no audio).
  bool prepared() const { return made_ || unavailable_; }

 private:
  bool Begin();

  bool made_ = false;
  bool unavailable_ = false;
  // What the page was last told, so that a frame that changes nothing tells it nothing.
  bool muted_ = false;
  bool musicPlaying_ = false;
  float musicVolume_ = 0.6f;  // the mixer's own until a frame says otherwise
};

}  // namespace turf::web
