#include "sound/SoundMixer.h"

#include <algorithm>
#include <cmath>

namespace turf::sound {

namespace {

// How fast the limiter lets go after a loud moment: back to full level in about 80 ms.
constexpr float kRelease = 0.0003f;

}  // namespace

SoundMixer::SoundMixer(const EffectBank& bank) : bank_(bank) {}

void SoundMixer::SetMusic(const std::int16_t* stereo, std::size_t frames) {
  music_ = stereo;
  musicFrames_ = frames;
  musicPosition_ = 0;
}

void SoundMixer::Trigger(Effect effect) {
  if (muted()) return;
  pending_.fetch_or(1u << static_cast<unsigned>(effect), std::memory_order_relaxed);
}

void SoundMixer::Start(Effect effect) {
  const std::vector<float>& clip = bank_[effect];
  if (clip.empty()) return;
  const auto rate = static_cast<float>(bank_.sampleRate);
  const auto retrigger = static_cast<std::uint64_t>(kRetriggerSeconds * rate);
  const auto fade = std::max<std::size_t>(1, static_cast<std::size_t>(kFadeOutSeconds * rate));
  Voice* oldestOfKind = nullptr;
  int copies = 0;
  Voice* free = nullptr;
  Voice* oldest = nullptr;
  for (Voice& v : voices_) {
    if (v.clip == nullptr) {
      if (free == nullptr) free = &v;
      continue;
    }
    // A voice on its way out is the first to give way, and counts as no copy.
    if (oldest == nullptr || (v.fadeLeft > 0) > (oldest->fadeLeft > 0) ||
        ((v.fadeLeft > 0) == (oldest->fadeLeft > 0) && v.started < oldest->started)) {
      oldest = &v;
    }
    if (v.effect != effect || v.fadeLeft > 0) continue;
    if (clock_ - v.started < retrigger) {
      // The same sound, just begun: start it over rather than stack it. The old voice fades
      // out under the new one's start instead of stopping dead.
      v.fadeLeft = fade;
      continue;
    }
    ++copies;
    if (oldestOfKind == nullptr || v.started < oldestOfKind->started) oldestOfKind = &v;
  }
  Voice* slot = copies >= kCopiesPerEffect ? oldestOfKind : (free != nullptr ? free : oldest);
  *slot = Voice{&clip, 0, clock_, effect, 0};
}

void SoundMixer::Render(std::int16_t* stereo, std::size_t frames) {
  const std::uint32_t due = pending_.exchange(0, std::memory_order_relaxed);
  if (muted()) {
    std::fill(stereo, stereo + 2 * frames, std::int16_t{0});
    for (Voice& v : voices_) v.clip = nullptr;
    gain_ = 1.0f;
    clock_ += frames;
    return;
  }
  for (std::size_t e = 0; e < kEffectCount; ++e) {
    if ((due & (1u << e)) != 0) Start(static_cast<Effect>(e));
  }

  const bool music =
      musicPlaying_.load(std::memory_order_relaxed) && music_ != nullptr && musicFrames_ > 0;
  const float musicScale = musicVolume_.load(std::memory_order_relaxed) / 32768.0f;
  const auto rate = static_cast<float>(bank_.sampleRate);
  const float duckDown = (1.0f - kDuckedMusic) / (kDuckAttackSeconds * rate);
  const float duckUp = (1.0f - kDuckedMusic) / (kDuckReleaseSeconds * rate);
  const auto fade = std::max<std::size_t>(1, static_cast<std::size_t>(kFadeOutSeconds * rate));
  for (std::size_t f = 0; f < frames; ++f) {
    float effects = 0;
    bool big = false;
    for (Voice& v : voices_) {
      if (v.clip == nullptr) continue;
      float sample = (*v.clip)[v.position];
      if (v.fadeLeft > 0) {
        sample *= static_cast<float>(v.fadeLeft) / static_cast<float>(fade);
        if (--v.fadeLeft == 0) v.clip = nullptr;
      } else {
        big = big || v.effect == Effect::Victory || v.effect == Effect::Conquest ||
              v.effect == Effect::Defeat;
      }
      effects += sample;
      if (v.clip != nullptr && ++v.position >= v.clip->size()) v.clip = nullptr;
    }
    // The theme steps aside for the big moments, quickly, and comes back slowly.
    duck_ = big ? std::max(kDuckedMusic, duck_ - duckDown) : std::min(1.0f, duck_ + duckUp);
    float left = 0;
    float right = 0;
    if (music) {
      left = static_cast<float>(music_[2 * musicPosition_]) * musicScale * duck_;
      right = static_cast<float>(music_[2 * musicPosition_ + 1]) * musicScale * duck_;
      if (++musicPosition_ >= musicFrames_) musicPosition_ = 0;
    }
    left += effects * kEffectsVolume;
    right += effects * kEffectsVolume;

    // The limiter: the gain drops at once to what keeps this sample under the ceiling and
    // recovers slowly, so a pile-up is turned down rather than cut off flat.
    const float peak = std::max(std::fabs(left), std::fabs(right));
    gain_ = std::min(1.0f, gain_ + kRelease);
    if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
    stereo[2 * f] = static_cast<std::int16_t>(std::lrint(left * gain_ * 32767.0f));
    stereo[2 * f + 1] = static_cast<std::int16_t>(std::lrint(right * gain_ * 32767.0f));
  }
  clock_ += frames;
}

std::size_t SoundMixer::activeVoices() const {
  return static_cast<std::size_t>(std::count_if(voices_.begin(), voices_.end(),
                                                [](const Voice& v) { return v.clip != nullptr; }));
}

}  // namespace turf::sound
