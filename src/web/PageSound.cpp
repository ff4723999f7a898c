#include "web/PageSound.h"

#include <emscripten.h>

#include <algorithm>

namespace {

// clang-format off
EM_JS(int, turf_sound_rate, (), { return turfPage.sound.rate(); });
EM_JS(void, turf_sound_start, (void* sound, int bufferFrames), {
  turfPage.sound.start(sound, bufferFrames);
});
// clang-format on

}  // namespace

namespace turf::web {

bool PageSound::Begin() {
  if (mixer_ != nullptr) return true;
  if (unavailable_) return false;
  const int rate = turf_sound_rate();
  if (rate <= 0) {
    unavailable_ = true;  // no Web Audio: the game plays on silently
    return false;
  }
  made_ =
      std::make_unique<Made>(Made{sound::SynthesiseTheme(rate), sound::SynthesiseEffects(rate)});
  mixer_ = std::make_unique<sound::SoundMixer>(made_->effects);
  mixer_->SetMusic(made_->theme.samples.data(), made_->theme.frames());
  turf_sound_start(this, kBufferFrames);
  return true;
}

void PageSound::Sync(const render::Music& music, bool muted, std::uint32_t effects) {
  const bool musicWanted = music.playing;
  if (mixer_ == nullptr && !musicWanted && effects == 0) return;
  if (!Begin()) return;
  mixer_->SetMuted(muted);
  mixer_->SetMusicPlaying(musicWanted);
  if (music.found) mixer_->SetMusicVolume(music.volume);
  for (std::size_t e = 0; e < sound::kEffectCount; ++e) {
    if ((effects & (1u << e)) != 0) mixer_->Trigger(static_cast<sound::Effect>(e));
  }
}

const std::int16_t* PageSound::Render(int frames) {
  const auto n = static_cast<std::size_t>(std::clamp(frames, 0, kBufferFrames));
  if (mixer_ != nullptr) {
    mixer_->Render(buffer_.data(), n);
  } else {
    std::fill(buffer_.begin(), buffer_.end(), std::int16_t{0});
  }
  return buffer_.data();
}

}  // namespace turf::web

extern "C" EMSCRIPTEN_KEEPALIVE const std::int16_t* turf_sound_render(turf::web::PageSound* sound,
                                                                      int frames) {
  return sound->Render(frames);
}
