// Lines and rectangles: end points included, exact shapes, clipping without fault.
#include "platform/raster/line.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "support/plain_raster.h"

namespace platform {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Compares what DrawLine and DrawRectangle leave on a fresh Surface with a known shape: a
// written-out set of points, a pixel count, or the result of the plain loop in PlainLine. Lit
// scans the screen for values other than 0 and returns their coordinates, so shapes compare equal
// whatever the drawing order or colour. Because 0 counts as unlit, the tests draw in nonzero
// colours on surfaces that must start blank.
PixelSet Lit(const Surface& surface) {
  PixelSet lit;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      if (surface.At(x, y) != 0) lit.insert({x, y});
    }
  }
  return lit;
}

TEST(DrawLine, AxisAlignedAndDiagonalLinesSetExactlyTheirPixels) {
  Surface surface;
  EXPECT_EQ(DrawLine(surface, 10, 5, 14, 5, 1), 5);
  EXPECT_EQ(Lit(surface), (PixelSet{{10, 5}, {11, 5}, {12, 5}, {13, 5}, {14, 5}}));
  Surface vertical;
  // Runs from the larger y to the smaller, so a loop that can only count upwards from the first
  // point would miss it.
  DrawLine(vertical, 3, 9, 3, 6, 1);
  EXPECT_EQ(Lit(vertical), (PixelSet{{3, 6}, {3, 7}, {3, 8}, {3, 9}}));
  Surface diagonal;
  DrawLine(diagonal, 0, 0, 3, 3, 1);
  EXPECT_EQ(Lit(diagonal), (PixelSet{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
  Surface point;
  // Equal end points still make one pixel, because both ends belong to the line.
  EXPECT_EQ(DrawLine(point, 7, 7, 7, 7, 1), 1);
}

TEST(DrawLine, ShallowLineIsEightConnectedWithOnePixelPerColumn) {
  Surface surface;
  DrawLine(surface, 400, 300, 800, 450, 4);
  const PixelSet lit = Lit(surface);
  std::set<int> columns;
  for (const auto& [x, y] : lit) columns.insert(x);
  // The two sizes agree only if no column holds a second pixel.
  EXPECT_EQ(lit.size(), columns.size());
  EXPECT_EQ(columns.size(), 400u);  // 400..799; column 800 is off the screen.
  int previousY = 300;
  for (int x = 400; x < 800; ++x) {
    // Stays -1 when the column has no pixel, which then fails the check against previousY.
    int y = -1;
    for (int candidate = 0; candidate < ScreenHeight; ++candidate) {
      if (surface.At(x, candidate) == 4) y = candidate;
    }
    ASSERT_GE(y, previousY);
    ASSERT_LE(y - previousY, 1);
    previousY = y;
  }
}

// Clipping sets exactly the on-screen part of the line that would be drawn without the edge.
TEST(DrawLine, LinesBeyondTheEdgeDrawTheirVisiblePartOnly) {
  struct Case {
    int x1, y1, x2, y2;
  };
  for (const Case& c : {Case{400, 300, 800, 600}, Case{400, 300, 800, 0}, Case{400, 300, 0, 600},
                        Case{-50, -20, 850, 640}, Case{100, 700, 100, -700}, Case{-5, -5, -1, -1}}) {
    Surface clipped;
    DrawLine(clipped, c.x1, c.y1, c.x2, c.y2, 3);
    // The plain loop takes every step of the whole line and keeps the ones on the screen.
    Surface expected;
    testing_support::PlainLine(expected, c.x1, c.y1, c.x2, c.y2, 3);
    // A clipper that starts a new line where the old one meets the edge can round differently from
    // there on, so the whole sets are compared and not just the ends.
    EXPECT_EQ(Lit(clipped), Lit(expected));
  }
}

TEST(DrawRectangle, OutlineHasItsFourCornersAndNothingInside) {
  Surface surface;
  DrawRectangle(surface, 97, 97, 703, 503, 38);
  for (auto [x, y] : {std::pair{97, 97}, {703, 97}, {703, 503}, {97, 503}, {400, 97}, {97, 300}}) {
    EXPECT_EQ(surface.At(x, y), 38) << x << "," << y;
  }
  EXPECT_EQ(surface.At(98, 98), 0);
  EXPECT_EQ(surface.At(400, 300), 0);
  // Two rows of 607 pixels and, without the corners, two columns of 405 make 2024.
  EXPECT_EQ(Lit(surface).size(), 2u * (703 - 97 + 1) + 2u * (503 - 97 - 1));
}

// The count is the number of pixels set, corners once, for every shape an outline can take.
TEST(DrawRectangle, ReturnsThePixelsItSets) {
  struct Case {
    const char* what;
    int left, top, right, bottom;
    std::size_t pixels;
  };
  // Where opposite sides coincide, as in one row, their pixels count once. With the left side cut
  // off, columns 0 to 4 remain of the top and bottom rows (5 + 5) and rows 11 to 13 of the right
  // side (3).
  const Case cases[] = {
      {"3x3", 10, 10, 12, 12, 8},
      {"3x3, corners reversed", 12, 12, 10, 10, 8},
      {"2x2", 10, 10, 11, 11, 4},
      {"one pixel", 10, 10, 10, 10, 1},
      {"one row", 10, 10, 19, 10, 10},
      {"one column", 10, 10, 10, 19, 10},
      {"two rows", 10, 10, 19, 11, 20},
      {"two columns", 10, 10, 11, 19, 20},
      {"the menu frame", 97, 97, 703, 503, 2 * 607 + 2 * 405},
      {"left side off the screen", -5, 10, 4, 14, 5 + 5 + 3},
      {"past the bottom right corner", 795, 595, 805, 605, 5 + 4},
      {"wholly off the screen", -20, -20, -10, -10, 0},
  };
  for (const Case& c : cases) {
    Surface surface;
    const int painted = DrawRectangle(surface, c.left, c.top, c.right, c.bottom, 7);
    EXPECT_EQ(static_cast<std::size_t>(painted), c.pixels) << c.what;
    EXPECT_EQ(Lit(surface).size(), c.pixels) << c.what;
  }
}

TEST(DrawRectangle, CornersInAnyOrderGiveTheSameOutline) {
  Surface a, b;
  DrawRectangle(a, 10, 20, 30, 40, 1);
  DrawRectangle(b, 30, 40, 10, 20, 1);
  EXPECT_EQ(Lit(a), Lit(b));
}

}  // namespace
}  // namespace platform
