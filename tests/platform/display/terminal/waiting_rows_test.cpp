// What a frame sends of what waits: all of it while it fits the link's budget, else bands of rows
// that take turns from top to bottom, so that no row waits for ever behind rows that keep changing.
#include "platform/display/terminal/waiting_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::ScreenBox;
using platform::WaitingRows;
using platform::WholeScreen;

TEST(WaitingRows, AChangeThatFitsGoesWholeAndOneThatDoesNotGoesInBands) {
  WaitingRows rows;
  EXPECT_TRUE(rows.Empty());
  rows.Mark({10, 20, 30, 40});
  rows.Mark({100, 50, 5, 5});
  EXPECT_EQ(rows.Box(), (ScreenBox{10, 20, 95, 40}));
  EXPECT_EQ(rows.Take(20'000), (ScreenBox{10, 20, 95, 40})) << "no cost known yet";
  EXPECT_TRUE(rows.Empty());
  rows.Sent(WholeScreen, 60'000);  // 100 bytes a row.
  for (const double budget : {0.0, 60'000.0}) {
    rows.Mark(WholeScreen);
    EXPECT_EQ(rows.Take(budget), WholeScreen) << budget;
  }
  rows.Mark(WholeScreen);
  EXPECT_EQ(rows.Take(20'000), (ScreenBox{0, 0, 800, 200}));
  EXPECT_EQ(rows.Box(), (ScreenBox{0, 200, 800, 400})) << "the rest still waits";
  EXPECT_EQ(rows.Take(100), (ScreenBox{0, 200, 800, WaitingRows::MinimumRows})) << "never thinner";
}

// A change that keeps covering the whole screen (the pixel fade) is sent band after band, each
// starting where the last ended, so every row is reached; rows that no longer wait are skipped.
TEST(WaitingRows, BandsTakeTurnsSoThatEveryRowIsReached) {
  WaitingRows rows;
  rows.Sent(WholeScreen, 60'000);
  std::vector<int> tops;
  for (int frame = 0; frame < 4; ++frame) {
    rows.Mark(WholeScreen);
    const ScreenBox band = rows.Take(25'000);
    tops.push_back(band.top);
    rows.Sent(band, static_cast<std::size_t>(band.height) * 100);
  }
  EXPECT_EQ(tops, (std::vector<int>{0, 250, 500, 0}));
  rows.Clear();
  rows.Mark({0, 0, 800, 10});
  rows.Mark({300, 400, 10, 300 - 100});  // Waits below where the last band ended, far down.
  EXPECT_EQ(rows.Take(25'000).top, 400) << "the first waiting row at or after the last band's end";
  EXPECT_EQ(rows.Take(25'000), (ScreenBox{0, 0, 800, 10})) << "then round to the top";
  EXPECT_TRUE(rows.Empty());
}

// Rows cheaper than the estimate widen the next bands soon.
TEST(WaitingRows, CheapRowsWidenTheBands) {
  WaitingRows rows;
  rows.Sent(WholeScreen, 120'000);  // 200 bytes a row.
  rows.Mark(WholeScreen);
  const int before = rows.Take(20'000).height;
  rows.Sent({0, 0, 800, 100}, 1'000);  // 10 bytes a row.
  rows.Sent({0, 100, 800, 100}, 1'000);
  rows.Mark(WholeScreen);
  EXPECT_GT(rows.Take(20'000).height, 3 * before);
}

}  // namespace
