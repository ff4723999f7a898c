#pragma once

#include <cstdint>

namespace turf::sound {

// Deterministic white noise in -1..1, so every run (and every test) hears the same drums and
// effects. A seed of its own gives each use its own stream.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

}  // namespace turf::sound
