/*
 * Drives the mixer the way game frames and an audio device would, then judges the rendered 16-bit
 * stereo samples by loudness, peak or exact equality. The helper that plays alternates a callback,
 * where tests trigger effects, with one render call per buffer, so a trigger lands on a buffer
 * boundary. Effects and theme come from the base fixture, and the tests that need music set it
 * before they start it. Mixers are built inside each test, so no voice carries over from one test
 * to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "SoundBankTest.h"
#include "sound/MusicSynth.h"
#include "sound/SoundEffects.h"
#include "sound/SoundMixer.h"

namespace turf::sound {
namespace {

using testing::kBuffer;
using testing::kRate;

class SoundMixerTest : public testing::SoundBankTest {
 protected:
  // Renders `seconds` buffer by buffer; `before(i)` runs ahead of buffer i, as the game's
  // frames trigger effects between the device's buffers.
  template <class Before>
  std::vector<std::int16_t> Play(SoundMixer& mixer, double seconds, Before before) {
    // Truncates to whole buffers: at about 8.6 buffers per 100 ms, 0.1 s renders 8. The vector
    // counts samples, two per frame, while Render takes a count of frames, hence the extra factor
    // of 2 in sizes and offsets.
    const auto buffers = static_cast<std::size_t>(seconds * kRate / kBuffer);
    std::vector<std::int16_t> out(buffers * kBuffer * 2);
    for (std::size_t i = 0; i < buffers; ++i) {
      before(i);
      mixer.Render(out.data() + i * kBuffer * 2, kBuffer);
    }
    return out;
  }
  std::vector<std::int16_t> Play(SoundMixer& mixer, double seconds) {
    return Play(mixer, seconds, [](std::size_t) {});
  }

  // Works on the half-open range [from, to) of interleaved samples, both channels together. The
  // default `to` is the largest size_t and is clamped to the end; an empty range gives 0.
  static double Rms(const std::vector<std::int16_t>& s, std::size_t from = 0,
                    std::size_t to = ~std::size_t{0}) {
    to = std::min(to, s.size());
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
  }
  static int Peak(const std::vector<std::int16_t>& s) {
    int peak = 0;
    // Widened to int so that -32768 counts as 32768, which int16_t cannot hold.
    for (std::int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    return peak;
  }
};

TEST_F(SoundMixerTest, EveryEffectIsHeardWithinOneBufferOfItsTriggerAndThenEnds) {
  for (std::size_t e = 0; e < kEffectCount; ++e) {
    const auto effect = static_cast<Effect>(e);
    // A fresh mixer per effect keeps one effect's tail out of the next one's silence check.
    SoundMixer mixer(*bank);
    const auto quiet = Play(mixer, 0.1);
    EXPECT_EQ(Peak(quiet), 0) << EffectName(effect) << ": no tap, no sound";
    mixer.Trigger(effect);
    std::vector<std::int16_t> first(kBuffer * 2);
    mixer.Render(first.data(), kBuffer);
    EXPECT_GT(Rms(first), 300.0) << EffectName(effect) << " is not heard in the next buffer";
    const auto rest = Play(mixer, 2.0);
    // Start of the last rendered buffer: an effect may ring for most of the two seconds but must
    // be exactly silent here.
    const std::size_t tail = rest.size() - kBuffer * 2;
    EXPECT_EQ(Rms(rest, tail), 0.0) << EffectName(effect) << " never ends";
    EXPECT_EQ(mixer.activeVoices(), 0u);
  }
}

TEST_F(SoundMixerTest, TheMusicAloneIsTheThemeAndATapAddsToIt) {
  SoundMixer alone(*bank);
  alone.SetMusic(theme->samples.data(), theme->frames());
  alone.SetMusicPlaying(true);
  SoundMixer tapped(*bank);
  tapped.SetMusic(theme->samples.data(), theme->frames());
  tapped.SetMusicPlaying(true);

  const auto music = Play(alone, 0.5);
  const auto withTap = Play(tapped, 0.5, [&](std::size_t i) {
    if (i == 10) tapped.Trigger(Effect::Coin);
  });
  EXPECT_GT(Rms(music), 1000.0) << "the theme plays";
  // Before the tap both are the theme, sample for sample; after it they differ.
  const std::size_t tapAt = 10 * kBuffer * 2;
  EXPECT_TRUE(std::equal(music.begin(), music.begin() + tapAt, withTap.begin()));
  std::vector<std::int16_t> difference(music.size());
  // Both mixers render the same stretch of theme, so subtracting sample by sample cancels it and
  // leaves what the tap changed.
  for (std::size_t i = 0; i < music.size(); ++i) difference[i] = withTap[i] - music[i];
  EXPECT_GT(Rms(difference, tapAt, tapAt + kBuffer * 2 * 4), 300.0);
}

TEST_F(SoundMixerTest, EverythingAtOnceOverLoudMusicNeverClips) {
  SoundMixer mixer(*bank);
  mixer.SetMusic(theme->samples.data(), theme->frames());
  mixer.SetMusicPlaying(true);
  mixer.SetMusicVolume(1.0f);
  // Every effect ten times a second for three seconds, on top of the theme at full volume.
  const auto out = Play(mixer, 3.0, [&](std::size_t i) {
    if (i % 9 != 0) return;
    for (std::size_t e = 0; e < kEffectCount; ++e) mixer.Trigger(static_cast<Effect>(e));
  });
  // The cast truncates, so one extra step leaves room for a sample rounded up.
  const int ceiling = static_cast<int>(SoundMixer::kCeiling * 32767.0f) + 1;
  EXPECT_LE(Peak(out), ceiling);
  EXPECT_LT(Peak(out), 32767) << "a sample at full scale is a clipped one";
}

TEST_F(SoundMixerTest, TenHitsASecondNeitherPileUpNorFallSilent) {
  SoundMixer mixer(*bank);
  std::size_t most = 0;
  // A hit every 100 ms (about every 8.6 buffers), for four seconds.
  const auto out = Play(mixer, 4.0, [&](std::size_t i) {
    const std::size_t at = i * kBuffer;
    // Tenth of a second in which the previous buffer began. A hit fires at the first buffer to
    // start in a new tenth: with 8.6 buffers per tenth, buffer 8 is still in tenth 0 and buffer 9
    // opens tenth 1. Buffer 0 has no predecessor, so it is triggered explicitly.
    const std::size_t previous = at == 0 ? 0 : (at - kBuffer) * 10 / kRate;
    if (i == 0 || at * 10 / kRate != previous) mixer.Trigger(Effect::Hit);
    most = std::max(most, mixer.activeVoices());
  });
  EXPECT_LE(most, static_cast<std::size_t>(SoundMixer::kCopiesPerEffect));
  // Every tenth of a second carries its own hit: none is dropped, none is swallowed.
  const std::size_t tenth = kRate / 10 * 2;
  for (std::size_t t = 0; t + tenth <= out.size(); t += tenth) {
    EXPECT_GT(Rms(out, t, t + tenth), 500.0) << "silent tenth at " << t / 2;
  }
}

TEST_F(SoundMixerTest, TapsArrivingTogetherStartOneSound) {
  SoundMixer once(*bank);
  once.Trigger(Effect::Coin);
  SoundMixer burst(*bank);
  for (int i = 0; i < 5; ++i) burst.Trigger(Effect::Coin);
  // Exact equality also rules out five stacked copies, which would be louder than one.
  EXPECT_EQ(Play(once, 0.3), Play(burst, 0.3));
  EXPECT_EQ(burst.activeVoices(), 0u);
}

TEST_F(SoundMixerTest, MutedIsSilenceAndTheMusicComesBackWhenUnmuted) {
  SoundMixer mixer(*bank);
  mixer.SetMusic(theme->samples.data(), theme->frames());
  mixer.SetMusicPlaying(true);
  mixer.SetMuted(true);
  mixer.Trigger(Effect::Victory);
  EXPECT_EQ(Peak(Play(mixer, 0.5)), 0);
  mixer.SetMuted(false);
  EXPECT_GT(Rms(Play(mixer, 0.5)), 1000.0);
}

}  // namespace
}  // namespace turf::sound
