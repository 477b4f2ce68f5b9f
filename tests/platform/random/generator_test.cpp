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

// Both ways a 32-bit draw is commonly cut to a bound leave a bias at 3 * 2^29, where a draw
// covers 8/3 results: a plain modulo makes the lowest 2^30 values one and a half times as likely
// as the rest (a third of the range drawn 3/8 of the time instead of 1/3); a plain multiply-and-
// shift gives every result whose remainder by 3 is 2 two draws where the others get three (1/4
// of the time instead of 1/3).
TEST(RandomGenerator, LargeBoundsHaveNoBias) {
  RandomGenerator generator;
  generator.Seed(99);
  constexpr int Bound = 3 << 29;
  constexpr int Draws = 60000;
  int low = 0, remainderTwo = 0;
  for (int i = 0; i < Draws; ++i) {
    const int value = generator.Below(Bound);
    low += value < Bound / 3;
    remainderTwo += value % 3 == 2;
  }
  EXPECT_NEAR(low / double(Draws), 1.0 / 3, 0.01);
  EXPECT_NEAR(remainderTwo / double(Draws), 1.0 / 3, 0.01);
}

// The sequence of a seed is part of every seeded run: the gallery's pictures and the tests' are
// made of it, and the web build's page is held to the native snapshots of the same seed. It must
// not depend on the machine, the compiler or the word size; these are its first draws.
TEST(RandomGenerator, TheSequenceOfASeedIsTheSameEverywhere) {
  RandomGenerator generator;
  generator.Seed(1);
  std::vector<long long> drawn;
  for (int i = 0; i < 4; ++i) drawn.push_back(generator.Next());
  for (int bound : {800, 600, 30, 2, 2147483647}) {
    for (int i = 0; i < 4; ++i) drawn.push_back(generator.Below(bound));
  }
  EXPECT_EQ(drawn, (std::vector<long long>{3837723197, 788362265, 2737532335, 8281412, 155, 34, 775, 502, 84, 273, 8, 125, 12, 9, 20, 5, 0, 1, 0, 1,
                                                 1114120576, 456602612, 1003132502, 1143331269}));
}

}  // namespace
}  // namespace platform
