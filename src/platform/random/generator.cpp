// PCG-XSH-RR step and an unbiased bounded draw by multiplication, with rejection on the rare
// draws that would make some results more likely.
#include "platform/random/generator.h"

namespace platform {

void RandomGenerator::Seed(std::uint64_t seed) {
  state_ = 0;
  Next();
  state_ += seed;
  Next();
}

std::uint32_t RandomGenerator::Next() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + Increment;
  const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(old >> 59u);
  return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

// The 32-bit draw times the bound is a 64-bit fixed-point number whose top half is uniform over
// 0..bound-1 up to a bias: 2^32 mod bound of the 2^32 draws are one too many. Those are the
// draws whose low half falls below that remainder; they are drawn again. The remainder needs a
// division, but only a low half below the bound can fall below it, which happens for at most
// bound / 2^32 of the draws (for the demo's bounds, one in millions), so that is the only time
// it is computed.
int RandomGenerator::Below(int bound) {
  if (bound <= 0) return 0;
  const auto range = static_cast<std::uint32_t>(bound);
  std::uint64_t product = std::uint64_t{Next()} * range;
  auto low = static_cast<std::uint32_t>(product);
  if (low < range) {
    const std::uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      product = std::uint64_t{Next()} * range;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(product >> 32);
}

}  // namespace platform
