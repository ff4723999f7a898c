/*
 * Compares the theme's player in the drawn frame with what the page was last told, and calls
 * turfPage.music.sync only when something tracked here differs. The samples cross to the page
 * once, before the first sync that wants them.
 */
#include "web/PageMusic.h"

#include <emscripten.h>

#include "scenes/Art.h"
#include "sound/MusicSynth.h"

namespace {

// clang-format off
EM_JS(int, turf_music_rate, (), { return turfPage.music.rate(); });
// A short takes two bytes, so the address shifted right by 1 indexes HEAP16, and each frame is two
// samples. The subarray is a view into memory that Sync frees when its block ends.
EM_JS(void, turf_music_give, (const short* samples, int frames, int rate), {
  turfPage.music.give(HEAP16.subarray(samples >> 1, (samples >> 1) + frames * 2), rate);
});
EM_JS(void, turf_music_sync, (int wanted, int loop, double volume, int started), {
  turfPage.music.sync(wanted !== 0, loop !== 0, volume, started);
});
// clang-format on

}  // namespace

namespace turf::web {

void PageMusic::Sync(const DrawnFrame& frame, bool muted) {
  if (frame.generation != generation_) {
    generation_ = frame.generation;
    startedFor_ = -1;  // a new run's player counts its starts afresh
  }
  const AudioLook* theme = nullptr;
  for (const DrawnItem& item : frame.items) {
    if (item.kind() != ElementKind::Audio) continue;
    const auto& look = item.as<ElementKind::Audio>();
    if (look.clip == art::kThemeClip) {
      theme = &look;
      break;
    }
  }
  const bool wanted = theme != nullptr && theme->playing;
  if (wanted && !handed_) {
    const int rate = turf_music_rate();
    // Returns before anything is recorded, so the rate is asked for again at the next frame that
    // wants the theme.
    if (rate <= 0) return;  // no Web Audio: the game plays on silently
    const sound::Pcm pcm = sound::SynthesiseTheme(rate);
    turf_music_give(pcm.samples.data(), static_cast<int>(pcm.frames()), pcm.sampleRate);
    handed_ = true;
  }
  const int started = theme != nullptr ? theme->timesStarted : -1;
  const float volume = theme != nullptr && !muted ? theme->volume : 0;
  // The start count is compared as well, because a restart can leave playing and volume as they
  // were.
  if (wanted == wanted_ && started == startedFor_ && volume == volume_) return;
  wanted_ = wanted;
  startedFor_ = started;
  volume_ = volume;
  turf_music_sync(wanted ? 1 : 0, theme != nullptr && theme->loop ? 1 : 0, volume, started);
}

}  // namespace turf::web
