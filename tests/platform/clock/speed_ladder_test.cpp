// The speed ladder: its steps both ways, its ends, and how each speed is named.
#include "platform/clock/speed_ladder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::FasterSpeed;
using platform::SlowerSpeed;
using platform::SpeedName;

TEST(SpeedLadder, StepsUpAndDownAndStopsAtTheEnds) {
  EXPECT_EQ(FasterSpeed(1), 2);
  EXPECT_EQ(SlowerSpeed(1), 0.5);
  EXPECT_EQ(FasterSpeed(1000), 0);  // Above the fastest step: max.
  EXPECT_EQ(FasterSpeed(0), 0);     // Max stays max.
  EXPECT_EQ(SlowerSpeed(0), 1000);  // Down from max.
  EXPECT_EQ(SlowerSpeed(0.01), 0.01);  // The slowest step stays.
  EXPECT_EQ(FasterSpeed(1.5), 2);      // A factor between steps goes to the next one.
  EXPECT_EQ(SlowerSpeed(1.5), 1);
  EXPECT_EQ(SlowerSpeed(0.015), 0.01);  // Between the two slowest steps.
  EXPECT_EQ(FasterSpeed(700), 1000);
}

// The keys reach both ends of the range DROMB_SPEED takes (0.01 to 1000) and pass through
// `slow` and `fast`, every step at most two and a half times the one before.
TEST(SpeedLadder, KeysWalkTheWholeRangeOfTheSetting) {
  std::vector<double> down{1};
  while (SlowerSpeed(down.back()) != down.back()) down.push_back(SlowerSpeed(down.back()));
  EXPECT_EQ(down.back(), 0.01);
  std::vector<double> up{1};
  while (up.back() != 0) up.push_back(FasterSpeed(up.back()));
  ASSERT_GE(up.size(), 2u);
  EXPECT_EQ(up[up.size() - 2], 1000);
  EXPECT_EQ(up[1], 2);     // fast
  EXPECT_EQ(down[1], 0.5);  // slow
  for (std::size_t i = 1; i < down.size(); ++i) EXPECT_LE(down[i - 1] / down[i], 2.5) << down[i];
  for (std::size_t i = 1; i + 1 < up.size(); ++i) EXPECT_LE(up[i] / up[i - 1], 2.5) << up[i];
}

TEST(SpeedLadder, NamesForTheTitle) {
  EXPECT_EQ(SpeedName(1), "normal");
  EXPECT_EQ(SpeedName(0), "max");
  EXPECT_EQ(SpeedName(2), "2x");
  EXPECT_EQ(SpeedName(0.01), "0.01x");
  EXPECT_EQ(SpeedName(1000), "1000x");
}

}  // namespace
