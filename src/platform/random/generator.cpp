// Seeding the generator, and the rare draws of Below that may need drawing again.
#include "platform/random/generator.h"

namespace platform {

void RandomGenerator::Seed(std::uint64_t seed) {
  state_ = 0;
  Next();
  state_ += seed;
  Next();
}

int RandomGenerator::BelowAfterLowDraw(std::uint64_t product, std::uint32_t range) {
  const std::uint32_t threshold = (0u - range) % range;  // 2^32 mod range
  while (static_cast<std::uint32_t>(product) < threshold) product = std::uint64_t{Next()} * range;
  return static_cast<int>(product >> 32);
}

}  // namespace platform
