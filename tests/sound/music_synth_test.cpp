/*
 * Synthesises the theme once at 22050 Hz for the whole suite, then checks its length, its loudness
 * in each beat and the join where it loops. The tests only read the shared samples, so their order
 * does not matter. Samples are interleaved in stereo, and the level and seam checks read index 2 *
 * f, the first channel alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "sound/MusicSynth.h"

namespace turf::sound {
namespace {

class MusicSynthTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { theme = new Pcm(SynthesiseTheme(22050)); }
  static void TearDownTestSuite() { delete theme; }
  static Pcm* theme;
};
Pcm* MusicSynthTest::theme = nullptr;

TEST_F(MusicSynthTest, LastsExactlySixteenBeats) {
  const double seconds = static_cast<double>(theme->frames()) / theme->sampleRate;
  // The tolerance is one frame, since a length in whole frames may not match the beats exactly.
  EXPECT_NEAR(seconds, kThemeBeats * 60.0 / kThemeBeatsPerMinute, 1.0 / theme->sampleRate);
  EXPECT_EQ(theme->samples.size() % 2, 0u);
}

TEST_F(MusicSynthTest, IsAudibleThroughoutAndNeverClips) {
  // Every beat carries sound (no silent gaps), and nothing reaches full scale.
  const std::size_t beat =
      static_cast<std::size_t>(theme->sampleRate * 60.0 / kThemeBeatsPerMinute);
  int peak = 0;
  for (std::size_t b = 0; b < static_cast<std::size_t>(kThemeBeats); ++b) {
    double energy = 0;
    for (std::size_t f = b * beat; f < (b + 1) * beat && f < theme->frames(); ++f) {
      const int v = theme->samples[2 * f];
      energy += double(v) * v;
      peak = std::max(peak, std::abs(v));
    }
    EXPECT_GT(std::sqrt(energy / beat), 1000.0) << "beat " << b << " is nearly silent";
  }
  EXPECT_LT(peak, 32000);
}

TEST_F(MusicSynthTest, LoopsWithoutAClick) {
  // Across the seam, the wave moves no more than it does between neighbours elsewhere.
  int largestStep = 0;
  for (std::size_t f = 1; f < theme->frames(); ++f) {
    largestStep =
        std::max(largestStep, std::abs(theme->samples[2 * f] - theme->samples[2 * f - 2]));
  }
  // When the theme repeats, its last frame is followed by frame 0, so this is the step heard at
  // the loop.
  const int seam = std::abs(theme->samples[0] - theme->samples[2 * (theme->frames() - 1)]);
  EXPECT_LE(seam, largestStep);
}

}  // namespace
}  // namespace turf::sound
