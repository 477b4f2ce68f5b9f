// The run-time's random generator: seedable, identical on every machine and compiler.
#pragma once

#include <cstdint>

namespace platform {

// A permuted congruential generator (32-bit output, 64-bit state).
class RandomGenerator {
 public:
  void Seed(std::uint64_t seed);
  std::uint32_t Next();          // Uniform over all 32-bit values.
  int Below(int bound);          // Exactly uniform over 0..bound-1, no division as a rule; 0 when bound <= 0.

 private:
  std::uint64_t state_ = 0x853C49E6748FEA9BULL;
  static constexpr std::uint64_t Increment = 0xDA3E39CB94B95BDBULL;
};

}  // namespace platform
