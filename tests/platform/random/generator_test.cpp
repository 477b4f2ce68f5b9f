// The random generator: repeatable from a seed, in range, evenly spread.
#include "platform/random/generator.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace platform {
namespace {

TEST(RandomGenerator, SameSeedGivesTheSameSequenceAndOtherSeedsDiffer) {
  RandomGenerator a, b, c;
  a.Seed(1);
  b.Seed(1);
  c.Seed(2);
  std::vector<int> fromA, fromB, fromC;
  for (int i = 0; i < 100; ++i) {
    fromA.push_back(a.Below(800));
    fromB.push_back(b.Below(800));
    fromC.push_back(c.Below(800));
  }
  EXPECT_EQ(fromA, fromB);
  EXPECT_NE(fromA, fromC);
}

TEST(RandomGenerator, BelowStaysInRangeAndZeroOrNegativeBoundsGiveZero) {
  RandomGenerator generator;
  generator.Seed(7);
  for (int bound : {1, 2, 18, 20, 40, 600, 800, 65535, 2147483647}) {
    for (int i = 0; i < 2000; ++i) {
      const int value = generator.Below(bound);
      ASSERT_GE(value, 0);
      ASSERT_LT(value, bound);
    }
  }
  EXPECT_EQ(generator.Below(0), 0);
  EXPECT_EQ(generator.Below(-5), 0);
}

TEST(RandomGenerator, SmallBoundsAreEvenlySpread) {
  RandomGenerator generator;
  generator.Seed(12345);
  constexpr int Bound = 18;
  constexpr int Draws = 180000;
  std::array<int, Bound> counts{};
  for (int i = 0; i < Draws; ++i) ++counts[generator.Below(Bound)];
  double chiSquare = 0;
  for (int count : counts) chiSquare += (count - Draws / Bound) * double(count - Draws / Bound) / (Draws / Bound);
  EXPECT_LT(chiSquare, 40.8);  // 17 degrees of freedom, p = 0.001.
}

TEST(RandomGenerator, LargeBoundsHaveNoModuloBias) {
  // For 3 * 2^29 a plain modulo of 32 bits would make the lowest 2^30 values one and a half times as
  // likely as the rest: a third of the range would be drawn 3/8 of the time instead of 1/3.
  RandomGenerator generator;
  generator.Seed(99);
  constexpr int Bound = 3 << 29;
  int low = 0;
  constexpr int Draws = 60000;
  for (int i = 0; i < Draws; ++i) low += generator.Below(Bound) < Bound / 3;
  EXPECT_NEAR(low / double(Draws), 1.0 / 3, 0.01);
}

}  // namespace
}  // namespace platform
