#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "sound/MusicSynth.h"
#include "sound/SoundEffects.h"

namespace turf::sound::testing {

inline constexpr int kRate = 22050;
inline constexpr std::size_t kBuffer = 256;  // about 12 ms at this rate, as the desktop's device

// The effects and the theme, synthesised once for a whole suite: making them takes a while.
class SoundBankTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    bank = new EffectBank(SynthesiseEffects(kRate));
    theme = new Pcm(SynthesiseTheme(kRate));
  }
  static void TearDownTestSuite() {
    delete bank;
    delete theme;
  }

  static inline EffectBank* bank = nullptr;
  static inline Pcm* theme = nullptr;
};

}  // namespace turf::sound::testing
