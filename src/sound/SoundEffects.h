#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace turf::sound {

// The short sounds that answer what a player does. Each is made by code once, at start-up.
enum class Effect : std::uint8_t {
  Coin,       // "+1" earned
  Purchase,   // a level bought
  Conquest,   // a territory conquered: its third category counted
  Reinforce,  // a reinforcement bought in the preparation
  Hit,        // a tap on the battle button
  Victory,
  Defeat,
  Click,  // any other control: tabs, back, open, enter
};
inline constexpr std::size_t kEffectCount = 8;

std::string_view EffectName(Effect effect);

// Every effect as mono samples in -1..1 at one sample rate, indexed by the effect.
struct EffectBank {
  int sampleRate = 0;
  std::array<std::vector<float>, kEffectCount> clips;
  const std::vector<float>& operator[](Effect e) const {
    return clips[static_cast<std::size_t>(e)];
  }
};

EffectBank SynthesiseEffects(int sampleRate);

}  // namespace turf::sound
