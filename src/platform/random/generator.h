// The run-time's random generator: seedable, identical on every machine and compiler.
#pragma once

#include <cstdint>

namespace platform {

// A permuted congruential generator (32-bit output, 64-bit state). Next and the common path of
// Below are inline: the effects draw several numbers per pixel.
class RandomGenerator {
 public:
  void Seed(std::uint64_t seed);

  // Uniform over all 32-bit values: the PCG-XSH-RR step.
  std::uint32_t Next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + Increment;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
  }

  // Exactly uniform over 0..bound-1, no division as a rule; 0 when bound <= 0.
  //
  // The 32-bit draw times the bound is a 64-bit fixed-point number whose top half is uniform over
  // 0..bound-1 up to a bias: 2^32 mod bound of the 2^32 draws are one too many. Those are the
  // draws whose low half falls below that remainder; they are drawn again. The remainder needs a
  // division, but only a low half below the bound can fall below it, which happens for at most
  // bound / 2^32 of the draws (for the demo's bounds, one in millions): only then is it computed.
  int Below(int bound) {
    if (bound <= 0) return 0;
    const auto range = static_cast<std::uint32_t>(bound);
    const std::uint64_t product = std::uint64_t{Next()} * range;
    if (static_cast<std::uint32_t>(product) < range) [[unlikely]] return BelowAfterLowDraw(product, range);
    return static_cast<int>(product >> 32);
  }

 private:
  int BelowAfterLowDraw(std::uint64_t product, std::uint32_t range);  // The rare rest of Below.

  std::uint64_t state_ = 0x853C49E6748FEA9BULL;
  static constexpr std::uint64_t Increment = 0xDA3E39CB94B95BDBULL;
};

}  // namespace platform
