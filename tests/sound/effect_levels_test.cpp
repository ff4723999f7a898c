// The effects as a phone's small speaker gives them, measured from the synthesised samples:
// levels in dB against the theme, where a sound's energy lies, and what a retrigger does to
// the wave.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "SoundBankTest.h"
#include "sound/MusicSynth.h"
#include "sound/SoundEffects.h"
#include "sound/SoundMixer.h"

namespace turf::sound {
namespace {

using testing::kBuffer;
using testing::kRate;
constexpr double kPi = 3.14159265358979;

double Db(double rms) {
  return 20.0 * std::log10(rms);
}

// The left channel, -1..1.
std::vector<double> Left(const std::vector<std::int16_t>& stereo) {
  std::vector<double> out(stereo.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i] / 32767.0;
  return out;
}

double Rms(const std::vector<double>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += s[i] * s[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

class EffectLevelsTest : public testing::SoundBankTest {
 protected:
  // `buffers` buffers of a mixer, `effect` triggered before the first, the theme under it
  // or not.
  static std::vector<double> Mix(const EffectBank& effects, bool music, Effect effect,
                                 std::size_t buffers, bool trigger = true) {
    SoundMixer mixer(effects);
    if (music) {
      mixer.SetMusic(theme->samples.data(), theme->frames());
      mixer.SetMusicPlaying(true);
    }
    if (trigger) mixer.Trigger(effect);
    std::vector<std::int16_t> out(buffers * kBuffer * 2);
    for (std::size_t i = 0; i < buffers; ++i) mixer.Render(out.data() + i * kBuffer * 2, kBuffer);
    return Left(out);
  }
  static std::size_t BuffersFor(Effect effect) { return (*bank)[effect].size() / kBuffer + 1; }
};

// The navigation click, over the theme as the player hears both: clearly above it.
TEST_F(EffectLevelsTest, TheClickStandsClearlyOverTheMusic) {
  const std::size_t length = (*bank)[Effect::Click].size();
  const std::vector<double> click = Mix(*bank, false, Effect::Click, BuffersFor(Effect::Click));
  const std::vector<double> music = Mix(*bank, true, Effect::Click, 200, false);
  const double over = Db(Rms(click, 0, length)) - Db(Rms(music, 0, music.size()));
  EXPECT_GE(over, 6.0) << "the click is " << over << " dB over the music";
}

// A phone's speaker gives almost nothing below about 150 Hz: the punch's body must lie above.
TEST_F(EffectLevelsTest, TheHitsBodyLiesAbove150Hz) {
  const std::vector<float>& hit = (*bank)[Effect::Hit];
  const std::size_t n = hit.size();
  double below = 0;
  double total = 0;
  // A plain discrete Fourier transform, bin by bin, up to 2 kHz where the thump's body lies.
  const std::size_t top = 2000 * n / kRate;
  for (std::size_t k = 1; k <= top; ++k) {
    double re = 0;
    double im = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double a = 2 * kPi * static_cast<double>(k * i) / static_cast<double>(n);
      re += hit[i] * std::cos(a);
      im -= hit[i] * std::sin(a);
    }
    const double energy = re * re + im * im;
    total += energy;
    if (static_cast<double>(k) * kRate / static_cast<double>(n) < 150.0) below += energy;
  }
  EXPECT_LT(below / total, 0.1) << "of the hit's energy up to 2 kHz, " << 100 * below / total
                                << "% lies below 150 Hz";
}

// A fanfare and a conquest turn the theme down under them: they stand well over it.
TEST_F(EffectLevelsTest, TheBigMomentsStandWellOverTheMusicUnderThem) {
  for (Effect effect : {Effect::Victory, Effect::Conquest}) {
    SCOPED_TRACE(EffectName(effect));
    const std::size_t buffers = BuffersFor(effect);
    const std::size_t length = (*bank)[effect].size();
    const std::vector<double> both = Mix(*bank, true, effect, buffers);
    const std::vector<double> alone = Mix(*bank, false, effect, buffers);
    std::vector<double> under(both.size());
    for (std::size_t i = 0; i < both.size(); ++i) under[i] = both[i] - alone[i];
    const double over = Db(Rms(alone, 0, length)) - Db(Rms(under, 0, length));
    EXPECT_GE(over, 9.0) << "the moment is " << over << " dB over the music under it";
  }
}

// A sound started again within the retrigger time: the old voice fades out rather than being
// cut, so the wave makes no jump a speaker would click on. A flat clip shows it plainly: cut,
// the wave would drop by its whole height in one sample.
TEST_F(EffectLevelsTest, ARetriggerFadesTheOldVoiceOutInsteadOfCuttingIt) {
  EffectBank flat;
  flat.sampleRate = kRate;
  for (auto& clip : flat.clips) {
    clip.resize(kRate / 5);
    // Risen over 2 ms as every effect is, then held.
    for (std::size_t i = 0; i < clip.size(); ++i)
      clip[i] = 0.4f * std::min(1.0f, static_cast<float>(i) / (0.002f * kRate));
  }
  SoundMixer mixer(flat);
  mixer.Trigger(Effect::Click);
  std::vector<std::int16_t> out(4 * kBuffer * 2);
  for (std::size_t i = 0; i < 4; ++i) {
    if (i == 2) mixer.Trigger(Effect::Click);  // 23 ms later: within the retrigger time
    mixer.Render(out.data() + i * kBuffer * 2, kBuffer);
  }
  const std::vector<double> wave = Left(out);
  double jump = 0;
  for (std::size_t i = 2 * kBuffer; i < wave.size(); ++i) {
    jump = std::max(jump, std::fabs(wave[i] - wave[i - 1]));
  }
  EXPECT_LT(jump, 0.02) << "a jump of " << jump << " of full scale at the retrigger";
  EXPECT_LE(mixer.activeVoices(), 1u) << "the old voice is gone once faded";
}

}  // namespace
}  // namespace turf::sound
