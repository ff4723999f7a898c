#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "sound/SoundEffects.h"

namespace turf::sound {

// Mixes the looping theme and the effects into the buffers a sound device asks for.
//
// The game's thread calls Trigger, SetMuted and SetMusicPlaying; the device's thread calls
// Render. They meet only through atomics, so neither ever waits for the other, and Render
// allocates nothing: the voices are a fixed array and the clips are made before the first
// buffer. A burst of taps cannot pile up: triggers of one effect that arrive between two
// buffers start it once, a new start of an effect that is still in its first moments restarts
// it instead of adding a voice (the old voice fades out over a few milliseconds rather than
// being cut, which a speaker would click on), and when every voice is busy the oldest gives
// way. While a fanfare or a fall sounds, the theme is turned down under it.
class SoundMixer {
 public:
  static constexpr std::size_t kVoices = 8;
  // An effect started again within this time restarts instead of doubling (a retrigger).
  static constexpr float kRetriggerSeconds = 0.035f;
  // At most this many copies of one effect ring at once.
  static constexpr int kCopiesPerEffect = 2;
  // The loudest sample the mix may reach, as a share of full scale. A limiter holds the sum
  // of music and effects under it, so the mix never clips however many effects coincide.
  static constexpr float kCeiling = 0.92f;
  static constexpr float kEffectsVolume = 0.8f;
  // A restarted voice fades out over this long instead of stopping dead.
  static constexpr float kFadeOutSeconds = 0.004f;
  // The theme's level while a fanfare, a conquest or a fall sounds (about -9 dB), reached
  // within kDuckAttackSeconds and left over kDuckReleaseSeconds.
  static constexpr float kDuckedMusic = 0.35f;
  static constexpr float kDuckAttackSeconds = 0.02f;
  static constexpr float kDuckReleaseSeconds = 0.3f;

  // `bank` must outlive the mixer.
  explicit SoundMixer(const EffectBank& bank);

  // The theme, stereo interleaved, looped. Set it before the device starts, or while the
  // device's thread is held (the desktop locks its audio device around this call).
  void SetMusic(const std::int16_t* stereo, std::size_t frames);
  void SetMusicPlaying(bool playing) { musicPlaying_.store(playing, std::memory_order_relaxed); }
  void SetMusicVolume(float volume) { musicVolume_.store(volume, std::memory_order_relaxed); }
  // Muted, the mix is silence and triggers are dropped; the theme keeps its place.
  void SetMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }
  bool muted() const { return muted_.load(std::memory_order_relaxed); }

  // From any thread: the effect starts at the beginning of the next buffer.
  void Trigger(Effect effect);

  // Fills `frames` stereo frames (2 × frames samples).
  void Render(std::int16_t* stereo, std::size_t frames);

  // For tests: voices sounding after the last Render, and the limiter's present gain.
  std::size_t activeVoices() const;
  float limiterGain() const { return gain_; }

 private:
  struct Voice {
    const std::vector<float>* clip = nullptr;
    std::size_t position = 0;
    std::uint64_t started = 0;  // the mixer's frame count when it began
    Effect effect = Effect::Click;
    std::size_t fadeLeft = 0;  // fading out: the samples left; 0 when not fading
  };

  void Start(Effect effect);

  const EffectBank& bank_;
  std::atomic<std::uint32_t> pending_{0};  // one bit per effect
  std::atomic<bool> muted_{false};
  std::atomic<bool> musicPlaying_{false};
  std::atomic<float> musicVolume_{0.6f};

  // Owned by the device's thread.
  const std::int16_t* music_ = nullptr;
  std::size_t musicFrames_ = 0;
  std::size_t musicPosition_ = 0;
  std::array<Voice, kVoices> voices_{};
  std::uint64_t clock_ = 0;  // frames rendered so far
  float gain_ = 1.0f;
  float duck_ = 1.0f;  // the theme's present share
};

}  // namespace turf::sound
