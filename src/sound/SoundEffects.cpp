#include "sound/SoundEffects.h"

#include <algorithm>
#include <cmath>

#include "sound/Noise.h"

namespace turf::sound {

namespace {

constexpr float kTau = 6.2831853f;

// A clip of `seconds` whose sample at time t is voice(t), faded in over 2 ms so no effect
// starts with a click of its own.
template <class Voice>
std::vector<float> Render(int rate, float seconds, Voice voice) {
  const auto count = static_cast<std::size_t>(seconds * static_cast<float>(rate));
  std::vector<float> clip(count);
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    const float fadeIn = std::min(1.0f, t * 500.0f);
    const float fadeOut = std::min(1.0f, (seconds - t) * 200.0f);
    clip[i] = voice(t) * fadeIn * fadeOut;
  }
  return clip;
}

float Tone(float hz, float t) {
  return std::sin(kTau * hz * t);
}

// A bright two-note chime: the coin of an arcade, high and short so ten a second stay light.
std::vector<float> Coin(int rate) {
  return Render(rate, 0.16f, [](float t) {
    const float hz = t < 0.05f ? 1318.5f : 1975.5f;  // E6 then B6
    const float env = std::exp(-t * 22.0f);
    return 0.38f * env * (Tone(hz, t) + 0.25f * Tone(2 * hz, t));
  });
}

// The till: a short rattle of noise and a bell that rings on.
std::vector<float> Purchase(int rate) {
  Noise noise(777u);
  return Render(rate, 0.32f, [noise](float t) mutable {
    const float rattle = t < 0.04f ? 0.35f * noise.Next() * std::exp(-t * 60.0f) : 0.0f;
    const float bell =
        t < 0.03f ? 0.0f
                  : std::exp(-(t - 0.03f) * 11.0f) * (Tone(1568.0f, t) + 0.5f * Tone(2349.3f, t));
    return rattle + 0.3f * bell;
  });
}

// A metallic double click, a gun being racked: something hard joins the crew.
std::vector<float> Reinforce(int rate) {
  Noise noise(777u);
  return Render(rate, 0.28f, [noise](float t) mutable {
    float v = 0;
    for (float at : {0.0f, 0.11f}) {
      if (t < at) continue;
      const float local = t - at;
      v += std::exp(-local * 45.0f) * (0.4f * noise.Next() + 0.5f * Tone(2200.0f, local));
    }
    return 0.5f * v + 0.25f * std::exp(-t * 9.0f) * Tone(110.0f, t);
  });
}

// A punch: a thump that falls in pitch, with a slap of noise on top. Its body stays above
// 150 Hz, where a phone's small speaker still gives sound (below it, it gives almost none).
// Short, so that taps eight or ten a second stay distinct.
std::vector<float> Hit(int rate) {
  Noise noise(777u);
  return Render(rate, 0.11f, [noise](float t) mutable {
    // The pitch, integrated: the phase of 190 Hz plus a sweep from 420 Hz down to it.
    const float phase = kTau * (190.0f * t + 230.0f * (1.0f - std::exp(-t * 40.0f)) / 40.0f);
    const float thump = std::exp(-t * 28.0f) * (std::sin(phase) + 0.35f * std::sin(2 * phase));
    const float slap = std::exp(-t * 90.0f) * noise.Next();
    return 0.5f * thump + 0.22f * slap;
  });
}

// Notes of a short tune, each one ringing on under the next.
struct Step {
  float at;
  float hz;
};
template <std::size_t N>
std::vector<float> Tune(int rate, float seconds, const Step (&steps)[N], float decay) {
  return Render(rate, seconds, [&steps, decay](float t) {
    float v = 0;
    for (const Step& s : steps) {
      if (t < s.at) continue;
      const float local = t - s.at;
      const float env = std::exp(-local * decay) * std::min(1.0f, local * 300.0f);
      v += env * (Tone(s.hz, local) + 0.3f * Tone(2 * s.hz, local) + 0.1f * Tone(3 * s.hz, local));
    }
    return 0.2f * v;
  });
}

// A territory taken: a brass call of fourths and fifths rising to a long, full chord, slower
// and wider than a won battle's fanfare.
std::vector<float> Conquest(int rate) {
  static constexpr Step kSteps[] = {{0.0f, 392.0f},  {0.16f, 523.3f}, {0.32f, 587.3f},
                                    {0.48f, 784.0f}, {0.48f, 523.3f}, {0.48f, 659.3f},
                                    {0.48f, 392.0f}};
  return Tune(rate, 1.8f, kSteps, 2.2f);
}

// A rising major arpeggio that lands on a held high chord.
std::vector<float> Victory(int rate) {
  static constexpr Step kSteps[] = {{0.0f, 523.3f},   {0.12f, 659.3f}, {0.24f, 784.0f},
                                    {0.36f, 1046.5f}, {0.36f, 784.0f}, {0.36f, 659.3f}};
  return Tune(rate, 1.3f, kSteps, 3.2f);
}

// A slow fall through a minor chord to a low note.
std::vector<float> Defeat(int rate) {
  static constexpr Step kSteps[] = {
      {0.0f, 392.0f}, {0.22f, 311.1f}, {0.44f, 261.6f}, {0.7f, 196.0f}, {0.7f, 98.0f}};
  return Tune(rate, 1.5f, kSteps, 2.6f);
}

// A wooden tick for controls that only move between screens: short, yet over the theme, so a
// tap on a phone's speaker is heard to land.
std::vector<float> Click(int rate) {
  return Render(rate, 0.045f, [](float t) {
    return 0.66f * std::exp(-t * 60.0f) * (Tone(1800.0f, t) + 0.6f * Tone(900.0f, t));
  });
}

}  // namespace

std::string_view EffectName(Effect effect) {
  static constexpr std::string_view kNames[kEffectCount] = {
      "coin", "purchase", "conquest", "reinforce", "hit", "victory", "defeat", "click"};
  return kNames[static_cast<std::size_t>(effect)];
}

EffectBank SynthesiseEffects(int sampleRate) {
  EffectBank bank;
  bank.sampleRate = sampleRate;
  using Maker = std::vector<float> (*)(int);
  static constexpr Maker kMakers[kEffectCount] = {&Coin, &Purchase, &Conquest, &Reinforce,
                                                  &Hit,  &Victory,  &Defeat,   &Click};
  for (std::size_t i = 0; i < kEffectCount; ++i) bank.clips[i] = kMakers[i](sampleRate);
  return bank;
}

}  // namespace turf::sound
