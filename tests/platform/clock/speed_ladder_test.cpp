// The speed ladder: its steps both ways, its ends, and how each speed is named.
#include "platform/clock/speed_ladder.h"

#include <gtest/gtest.h>

namespace {

using platform::FasterSpeed;
using platform::SlowerSpeed;
using platform::SpeedName;

TEST(SpeedLadder, StepsUpAndDownAndStopsAtTheEnds) {
  EXPECT_EQ(FasterSpeed(1), 2);
  EXPECT_EQ(SlowerSpeed(1), 0.5);
  EXPECT_EQ(FasterSpeed(32), 0);   // Above the fastest step: max.
  EXPECT_EQ(FasterSpeed(0), 0);    // Max stays max.
  EXPECT_EQ(SlowerSpeed(0), 32);   // Down from max.
  EXPECT_EQ(SlowerSpeed(0.125), 0.125);
  EXPECT_EQ(SlowerSpeed(0.01), 0.01);  // Slower than the ladder: stays.
  EXPECT_EQ(FasterSpeed(1.5), 2);      // A factor between steps goes to the next one.
  EXPECT_EQ(SlowerSpeed(1.5), 1);
}

TEST(SpeedLadder, NamesForTheTitle) {
  EXPECT_EQ(SpeedName(1), "normal");
  EXPECT_EQ(SpeedName(0), "max");
  EXPECT_EQ(SpeedName(2), "2x");
  EXPECT_EQ(SpeedName(0.25), "0.25x");
}

}  // namespace
