// PCG-XSH-RR step and an unbiased bounded draw by rejection.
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

int RandomGenerator::Below(int bound) {
  if (bound <= 0) return 0;
  const auto range = static_cast<std::uint32_t>(bound);
  // Values below this threshold would make the low results more likely; draw again.
  const std::uint32_t threshold = (0u - range) % range;
  for (;;) {
    const std::uint32_t value = Next();
    if (value >= threshold) return static_cast<int>(value % range);
  }
}

}  // namespace platform
