#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <future>
#include <memory>
#include <string>

#include "feedback/FrameStep.h"
#include "sound/MusicSynth.h"
#include "sound/SoundEffects.h"
#include "sound/SoundMixer.h"

namespace turf::app {

// The game's sound on the desktop: the scene's theme player and the feedback's effects, mixed
// by sound::SoundMixer in the audio device's own callback. The theme and the effects are made
// on a thread and the device opened only after the first frame, so neither delays the window.
// The device's buffer is short (512 frames, 11.6 ms), so an effect is heard within one buffer
// of the frame that asked for it.
class SoundPlayer {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kBufferFrames = 512;

  SoundPlayer() = default;
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  void StartSynthesis();
  // False when there is no sound device; `why` then says so in one line. The sound library's
  // own complaints while it looks for one are kept off the terminal.
  bool OpenDevice(std::string& why);
  // Once a frame: follows the frame's theme player and starts the effects of `effects` (one
  // bit per sound::Effect).
  void Sync(const render::Music& music, std::uint32_t effects);
  // Silences music and effects at once, and brings them back.
  void SetMuted(bool muted);
  bool muted() const { return muted_; }
  bool musicPlaying() const { return musicWanted_; }

 private:
  struct Made {
    sound::Pcm theme;
    sound::EffectBank effects;
  };
  static void Fill(void* self, Uint8* stream, int length);

  std::future<std::unique_ptr<Made>> pending_;
  std::unique_ptr<Made> made_;
  std::unique_ptr<sound::SoundMixer> mixer_;  // read by the callback; set with the device locked
  SDL_AudioDeviceID device_ = 0;
  bool muted_ = false;
  bool musicWanted_ = false;
};

}  // namespace turf::app
