/*
 * Begin makes the sounds and hands them to the page once; Sync then compares each frame with the
 * state last sent and passes on the differences. Effects are events rather than state, so they go
 * out in every unmuted frame that has some.
 */
#include "web/PageSound.h"

#include <emscripten.h>

#include "sound/MusicSynth.h"
#include "sound/SoundEffects.h"
#include "sound/SoundMixer.h"

namespace {

// clang-format off
EM_JS(int, turf_sound_rate, (), { return turfPage.sound.rate(); });
EM_JS(void, turf_sound_start, (double retrigger, int copies, int voices, double fade, double ducked,
                               double attack, double release, double effectsVolume, double ceiling,
                               int big), {
  turfPage.sound.start({ retrigger, copies, voices, fade, ducked, attack, release, effectsVolume,
                         ceiling, big });
});
// The address is in bytes and a float takes four, hence the shift by 2 to index HEAPF32.
EM_JS(void, turf_sound_effect, (int index, const float* samples, int length), {
  turfPage.sound.effect(index, HEAPF32.subarray(samples >> 2, (samples >> 2) + length));
});
// Samples are 16-bit and interleaved in pairs, so 100 frames span 200 entries of HEAP16.
EM_JS(void, turf_sound_theme, (const std::int16_t* stereo, int frames), {
  turfPage.sound.setTheme(HEAP16.subarray(stereo >> 1, (stereo >> 1) + 2 * frames));
});
EM_JS(void, turf_sound_music, (int playing, double volume), {
  turfPage.sound.setMusic(playing !== 0, volume);
});
EM_JS(void, turf_sound_mute, (int muted, int playing, double volume), {
  turfPage.sound.setMuted(muted !== 0, playing !== 0, volume);
});
EM_JS(void, turf_sound_play, (int effects), { turfPage.sound.play(effects); });
// clang-format on

constexpr unsigned Bit(turf::sound::Effect e) {
  // The effect numbered 3 becomes 1 << 3 = 8, so several effects fit in one int.
  return 1u << static_cast<unsigned>(e);
}

}  // namespace

namespace turf::web {

bool PageSound::Begin() {
  if (made_) return true;
  // A page found to have no audio is not asked again.
  if (unavailable_) return false;
  const int rate = turf_sound_rate();
  if (rate <= 0) {
    unavailable_ = true;  // no Web Audio: the game plays on silently
    return false;
  }
  using sound::SoundMixer;
  // The big moments the theme steps aside for, as the mixer has them.
  const unsigned big =
      Bit(sound::Effect::Victory) | Bit(sound::Effect::Conquest) | Bit(sound::Effect::Defeat);
  turf_sound_start(SoundMixer::kRetriggerSeconds, SoundMixer::kCopiesPerEffect,
                   static_cast<int>(SoundMixer::kVoices), SoundMixer::kFadeOutSeconds,
                   SoundMixer::kDuckedMusic, SoundMixer::kDuckAttackSeconds,
                   SoundMixer::kDuckReleaseSeconds, SoundMixer::kEffectsVolume,
                   SoundMixer::kCeiling, static_cast<int>(big));
  // The page copies each into a buffer of its own at once; these copies go when this ends.
  const sound::EffectBank effects = sound::SynthesiseEffects(rate);
  for (std::size_t e = 0; e < sound::kEffectCount; ++e) {
    turf_sound_effect(static_cast<int>(e), effects.clips[e].data(),
                      static_cast<int>(effects.clips[e].size()));
  }
  const sound::Pcm theme = sound::SynthesiseTheme(rate);
  turf_sound_theme(theme.samples.data(), static_cast<int>(theme.frames()));
  // Set only after the rules, effects and theme have all been handed over, as Sync relies on them
  // being there.
  made_ = true;
  return true;
}

void PageSound::Sync(const render::Music& music, bool muted, std::uint32_t effects) {
  const bool musicWanted = music.playing;
  // Puts off the synthesis until something is to be heard. A switch flipped meanwhile is not lost:
  // muted_ still holds the old value, so the first frame that gets past Begin sends the change.
  if (!made_ && !musicWanted && effects == 0) return;
  if (!Begin()) return;
  // A frame without a theme player keeps the last volume, so its absence alone is no volume
  // change.
  const float volume = music.found ? music.volume : musicVolume_;
  // The mute call carries the music's state along, so both are recorded here and the next
  // unchanged frame sends nothing.
  if (muted != muted_) {
    muted_ = muted;
    musicPlaying_ = musicWanted;
    musicVolume_ = volume;
    turf_sound_mute(muted ? 1 : 0, musicWanted ? 1 : 0, volume);
  } else if (musicWanted != musicPlaying_ || volume != musicVolume_) {
    musicPlaying_ = musicWanted;
    musicVolume_ = volume;
    turf_sound_music(musicWanted ? 1 : 0, volume);
  }
  // Muted, effects are dropped (the page drops them too).
  if (effects != 0 && !muted) turf_sound_play(static_cast<int>(effects));
}

}  // namespace turf::web
