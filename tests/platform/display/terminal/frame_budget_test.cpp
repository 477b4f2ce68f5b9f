// A frame's share of a changed box: all of it while it fits the link's budget, else bands of rows
// that take turns from top to bottom, so that no row waits for ever behind rows that keep changing.
#include "platform/display/terminal/frame_budget.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::FrameBudget;
using platform::ScreenBox;

TEST(FrameBudget, AChangeThatFitsGoesWholeAndOneThatDoesNotGoesInBands) {
  FrameBudget budget;
  const ScreenBox screen{0, 0, 800, 600};
  EXPECT_EQ(budget.Choose(screen, 20'000), screen) << "no cost known yet";
  budget.Sent(screen, 60'000);  // 100 bytes a row.
  EXPECT_EQ(budget.Choose(screen, 0), screen) << "no budget known";
  EXPECT_EQ(budget.Choose(screen, 60'000), screen);
  EXPECT_EQ(budget.Choose({10, 20, 30, 40}, 20'000), (ScreenBox{10, 20, 30, 40}));
  EXPECT_EQ(budget.Choose(screen, 20'000), (ScreenBox{0, 0, 800, 200}));
  EXPECT_EQ(budget.Choose(screen, 100), (ScreenBox{0, 0, 800, FrameBudget::MinimumRows})) << "never thinner";
}

// A change that keeps covering the whole screen (the pixel fade) is sent band after band, each
// starting where the last ended, and every row is reached.
TEST(FrameBudget, BandsTakeTurnsSoThatEveryRowIsReached) {
  FrameBudget budget;
  const ScreenBox screen{0, 0, 800, 600};
  budget.Sent(screen, 60'000);
  std::vector<int> tops;
  for (int frame = 0; frame < 4; ++frame) {
    const ScreenBox band = budget.Choose(screen, 25'000);
    tops.push_back(band.top);
    budget.Sent(band, static_cast<std::size_t>(band.height) * 100);
  }
  EXPECT_EQ(tops, (std::vector<int>{0, 250, 500, 0}));
  EXPECT_EQ(budget.Choose(screen, 25'000).height, 250);
  // A change below the last band starts at its own top; one that ends above it, too.
  EXPECT_EQ(budget.Choose({0, 400, 800, 200}, 10'000).top, 400);
  budget.Sent({0, 500, 800, 100}, 10'000);
  EXPECT_EQ(budget.Choose({0, 0, 800, 300}, 10'000).top, 0);
}

// Rows cheaper than the estimate widen the next bands soon.
TEST(FrameBudget, CheapRowsWidenTheBands) {
  FrameBudget budget;
  const ScreenBox screen{0, 0, 800, 600};
  budget.Sent(screen, 120'000);  // 200 bytes a row.
  const int before = budget.Choose(screen, 20'000).height;
  budget.Sent({0, 0, 800, 100}, 1'000);  // 10 bytes a row.
  budget.Sent({0, 100, 800, 100}, 1'000);
  EXPECT_GT(budget.Choose(screen, 20'000).height, 3 * before);
}

}  // namespace
