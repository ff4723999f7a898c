#pragma once

#include <cstdint>
#include <vector>

namespace turf::sound {

// Sixteen-bit stereo sound, left and right interleaved.
struct Pcm {
  int sampleRate = 0;
  std::vector<std::int16_t> samples;
  std::size_t frames() const { return samples.size() / 2; }
};

// The game's theme, made by code: four bars of a slow minor-key groove (walking bass, kick,
// brushed snare, swung hats and a lead line) that loops without a seam, since notes that ring
// past the end are folded back onto the start.
Pcm SynthesiseTheme(int sampleRate);

// The theme's tempo and length, for whoever needs to know how long a loop lasts.
inline constexpr double kThemeBeatsPerMinute = 96.0;
inline constexpr int kThemeBeats = 16;

}  // namespace turf::sound
