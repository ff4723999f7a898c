#include "sound/MusicSynth.h"

#include <algorithm>
#include <cmath>

#include "sound/Noise.h"

namespace turf::sound {

namespace {

constexpr float kTau = 6.2831853f;

float MidiToHz(int note) {
  return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

struct Note {
  float beat;    // start, in beats from the top of the loop
  float length;  // in beats
  int midi;
};

// A, D, E and A again: i, iv, V7, i in A minor, the bass walking through each chord.
constexpr Note kBass[] = {
    {0, 1, 45},  {1, 1, 48},  {2, 1, 52},  {3, 1, 55},   // Am
    {4, 1, 50},  {5, 1, 53},  {6, 1, 57},  {7, 1, 48},   // Dm
    {8, 1, 40},  {9, 1, 44},  {10, 1, 47}, {11, 1, 50},  // E7
    {12, 1, 45}, {13, 1, 40}, {14, 1, 43}, {15, 1, 44},  // Am, leading back to A
};

// The lead, in A harmonic minor: the raised seventh (G sharp) gives it its shadow.
constexpr Note kLead[] = {
    {0, 1, 76},     {1, 0.5f, 72},    {1.5f, 0.5f, 74}, {2, 1, 76},  {3, 1, 69},
    {4, 1.5f, 77},  {5.5f, 0.5f, 76}, {6, 1, 74},       {7, 1, 69},  {8, 1, 68},
    {9, 0.5f, 71},  {9.5f, 0.5f, 74}, {10, 1, 77},      {11, 1, 76}, {12, 1, 72},
    {13, 0.5f, 71}, {13.5f, 2, 69},
};

class Mixer {
 public:
  Mixer(int rate, std::size_t frames) : rate_(rate), left_(frames, 0.0f), right_(frames, 0.0f) {}

  // Adds a sound starting at `start` seconds; it wraps round the end of the loop.
  template <class Voice>
  void Add(float start, float seconds, float pan, Voice voice) {
    const auto first = static_cast<std::size_t>(start * static_cast<float>(rate_));
    const auto count = static_cast<std::size_t>(seconds * static_cast<float>(rate_));
    const float l = std::sqrt(1.0f - pan);  // equal power across the stereo field
    const float r = std::sqrt(pan);
    for (std::size_t i = 0; i < count; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(rate_);
      const float v = voice(t);
      const std::size_t at = (first + i) % left_.size();
      left_[at] += v * l;
      right_[at] += v * r;
    }
  }

  Pcm Finish() const {
    Pcm pcm;
    pcm.sampleRate = rate_;
    pcm.samples.reserve(left_.size() * 2);
    for (std::size_t i = 0; i < left_.size(); ++i) {
      for (float v : {left_[i], right_[i]}) {
        // A gentle saturation rather than a hard clip where the parts pile up.
        pcm.samples.push_back(static_cast<std::int16_t>(std::lrint(std::tanh(v) * 30000.0f)));
      }
    }
    return pcm;
  }

 private:
  int rate_;
  std::vector<float> left_;
  std::vector<float> right_;
};

}  // namespace

Pcm SynthesiseTheme(int sampleRate) {
  const float beat = static_cast<float>(60.0 / kThemeBeatsPerMinute);
  const auto frames = static_cast<std::size_t>(beat * kThemeBeats * static_cast<float>(sampleRate));
  Mixer mix(sampleRate, frames);

  for (const Note& n : kBass) {
    const float hz = MidiToHz(n.midi - 12);
    mix.Add(n.beat * beat, n.length * beat * 1.2f, 0.5f, [hz](float t) {
      const float env = std::exp(-3.2f * t) * std::min(1.0f, t * 400.0f);
      const float body = std::sin(kTau * hz * t) + 0.35f * std::sin(2 * kTau * hz * t);
      return 0.42f * env * body;
    });
  }

  for (const Note& n : kLead) {
    const float hz = MidiToHz(n.midi);
    const float len = n.length * beat;
    mix.Add(n.beat * beat + 0.01f, len + 0.35f, 0.62f, [hz, len](float t) {
      const float attack = std::min(1.0f, t * 40.0f);
      const float release = t < len ? 1.0f : std::exp(-(t - len) * 14.0f);
      const float vibrato = 1.0f + 0.006f * std::sin(kTau * 5.2f * t) * std::min(1.0f, t * 3.0f);
      const float phase = kTau * hz * vibrato * t;
      // Odd harmonics only: a hollow, muted-horn colour.
      const float tone = std::sin(phase) + 0.3f * std::sin(3 * phase) + 0.12f * std::sin(5 * phase);
      return 0.16f * attack * release * tone;
    });
  }

  Noise noise(12345u);
  for (int b = 0; b < kThemeBeats; ++b) {
    const float at = static_cast<float>(b) * beat;
    if (b % 2 == 0) {
      mix.Add(at, 0.35f, 0.5f, [](float t) {
        const float hz = 45.0f + 90.0f * std::exp(-t * 30.0f);
        return 0.8f * std::exp(-t * 9.0f) * std::sin(kTau * hz * t);
      });
    } else {
      mix.Add(at, 0.3f, 0.45f,
              [&noise](float t) { return 0.22f * std::exp(-t * 14.0f) * noise.Next(); });
    }
    // Swung hats: on the beat and two thirds of the way to the next.
    for (float offset : {0.0f, beat * 2.0f / 3.0f}) {
      float previous = 0.0f;
      mix.Add(at + offset, 0.06f, 0.3f, [&noise, &previous](float t) {
        const float white = noise.Next();
        const float bright = white - previous;  // a crude high-pass
        previous = white;
        return 0.09f * std::exp(-t * 70.0f) * bright;
      });
    }
  }
  return mix.Finish();
}

}  // namespace turf::sound
