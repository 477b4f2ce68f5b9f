// The clipped line against the plain per-pixel-clipped Bresenham loop: the same pixels, and the
// same count, for many random lines, most of them reaching far beyond the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/raster/line.h"
#include "support/plain_raster.h"

namespace platform {
namespace {

using Pixels = std::vector<std::pair<int, int>>;

// The loop the optimised line must match: every step taken, every pixel tested.
Pixels ReferenceLine(int x1, int y1, int x2, int y2) {
  Pixels pixels;
  testing_support::WalkPlainLine(x1, y1, x2, y2, [&](int x, int y) {
    if (Surface::Contains(x, y)) pixels.push_back({x, y});
  });
  return pixels;
}

bool AllBlack(const Surface& surface) {
  static const Surface black;
  return std::memcmp(surface.Data(), black.Data(), surface.Size()) == 0;
}

// Draws the line, checks that exactly the expected pixels were set, and clears them again.
// Callers wrap it in ASSERT_NO_FATAL_FAILURE: after a failure the surface is not clean.
void ExpectSamePixels(Surface& surface, int x1, int y1, int x2, int y2, const Pixels& expected) {
  const int painted = DrawLine(surface, x1, y1, x2, y2, 7);
  ASSERT_EQ(painted, static_cast<int>(expected.size())) << x1 << "," << y1 << " - " << x2 << "," << y2;
  for (const auto& [x, y] : expected) {
    ASSERT_EQ(surface.At(x, y), 7) << "missing " << x << "," << y << " of " << x1 << "," << y1 << " - " << x2 << "," << y2;
    surface.Set(x, y, 0);
  }
  ASSERT_TRUE(AllBlack(surface)) << "extra pixels on " << x1 << "," << y1 << " - " << x2 << "," << y2;
}

struct Region {
  const char* name;
  int left, top, right, bottom;  // Where the end points are drawn from, inclusive.
};

TEST(LineEquivalence, RandomLinesMatchThePlainLoopPixelForPixel) {
  const Region regions[] = {
      {"on the screen", 0, 0, 799, 599},
      {"around the screen", -300, -300, 1100, 900},
      {"far off the screen", -6000, -6000, 6000, 6000},
      {"near the right and bottom edges", 780, 580, 820, 620},
      {"near the top-left corner", -20, -20, 20, 20},
  };
  std::mt19937 random(20240607);
  Surface surface;
  for (const Region& region : regions) {
    SCOPED_TRACE(region.name);
    std::uniform_int_distribution<int> x(region.left, region.right), y(region.top, region.bottom);
    for (int n = 0; n < 3000; ++n) {
      const int x1 = x(random), y1 = y(random), x2 = x(random), y2 = y(random);
      ASSERT_NO_FATAL_FAILURE(ExpectSamePixels(surface, x1, y1, x2, y2, ReferenceLine(x1, y1, x2, y2)));
    }
  }
}

// Every line of up to 18 steps each way from a point, wholly on the screen (the short lines' own
// way) or reaching just past an edge or a corner.
TEST(LineEquivalence, EveryShortLineMatches) {
  Surface surface;
  for (const auto& [x1, y1] : {std::pair{400, 300}, std::pair{17, 17}, std::pair{782, 582}, std::pair{3, 590}}) {
    for (int dx = -18; dx <= 18; ++dx) {
      for (int dy = -18; dy <= 18; ++dy) {
        const int x2 = x1 + dx, y2 = y1 + dy;
        ASSERT_NO_FATAL_FAILURE(ExpectSamePixels(surface, x1, y1, x2, y2, ReferenceLine(x1, y1, x2, y2)));
        ASSERT_NO_FATAL_FAILURE(ExpectSamePixels(surface, x2, y2, x1, y1, ReferenceLine(x2, y2, x1, y1)));
      }
    }
  }
}

// Horizontal, vertical, diagonal and nearly so, through random points, to random lengths both ways:
// the special cases of the drawing and their neighbours.
TEST(LineEquivalence, AxisAndDiagonalLinesAndTheirNeighboursMatch) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> x(-50, 849), y(-50, 649), reach(0, 3000), wobble(-2, 2);
  const int directions[][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}, {2, 1}, {1, 2}};
  Surface surface;
  for (int n = 0; n < 500; ++n) {
    for (const auto& d : directions) {
      const int cx = x(random), cy = y(random), r1 = reach(random), r2 = reach(random);
      const int x1 = cx - d[0] * r1, y1 = cy - d[1] * r1;
      const int x2 = cx + d[0] * r2 + wobble(random), y2 = cy + d[1] * r2 + wobble(random);
      ASSERT_NO_FATAL_FAILURE(ExpectSamePixels(surface, x1, y1, x2, y2, ReferenceLine(x1, y1, x2, y2)));
      ASSERT_NO_FATAL_FAILURE(ExpectSamePixels(surface, x2, y2, x1, y1, ReferenceLine(x2, y2, x1, y1)));
    }
  }
}

// End points near the limits of int: the loop would take billions of steps, so the expected pixels
// come from its closed form instead: stepping the major axis, whose extent L is the larger of |dx|
// and |dy| (x on a tie), pixel i has minor offset floor((2iS + L) / 2L), S the minor extent.
// The test above shows where the two agree; this one checks that nothing overflows.
Pixels ClosedFormLine(int x1, int y1, int x2, int y2) {
  __extension__ using Wide = __int128;
  const Wide dx = Wide(x2) - x1, dy = Wide(y2) - y1;
  const Wide adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const bool xMajor = adx >= ady;
  const Wide major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  Pixels pixels;
  const int limit = xMajor ? ScreenWidth : ScreenHeight;
  for (int along = 0; along < limit; ++along) {  // Each on-screen coordinate of the major axis.
    const Wide i = xMajor ? (Wide(along) - x1) * sx : (Wide(along) - y1) * sy;
    if (i < 0 || i > major) continue;
    const Wide m = major == 0 ? 0 : (2 * i * minor + major) / (2 * major);
    const Wide across = xMajor ? y1 + sy * m : x1 + sx * m;
    const Wide x = xMajor ? Wide(along) : across, y = xMajor ? across : Wide(along);
    if (x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight) pixels.push_back({int(x), int(y)});
  }
  return pixels;
}

TEST(LineEquivalence, EndPointsNearTheLimitsOfIntMatchTheClosedForm) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> anywhere(INT_MIN, INT_MAX), onScreen(0, 599);
  Surface surface;
  for (int n = 0; n < 3000; ++n) {
    // Through a point on the screen, so that most lines show something.
    const int px = onScreen(random), py = onScreen(random);
    const int x1 = anywhere(random), y1 = anywhere(random);
    const long long x2 = 2LL * px - x1, y2 = 2LL * py - y1;  // The mirror image through (px, py).
    const int cx2 = static_cast<int>(std::clamp<long long>(x2, INT_MIN, INT_MAX));
    const int cy2 = static_cast<int>(std::clamp<long long>(y2, INT_MIN, INT_MAX));
    ASSERT_NO_FATAL_FAILURE(ExpectSamePixels(surface, x1, y1, cx2, cy2, ClosedFormLine(x1, y1, cx2, cy2)));
  }
  for (const auto& [x1, y1, x2, y2] : {std::tuple{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MAX, INT_MIN, INT_MIN, INT_MAX},
                                       {INT_MIN, 300, INT_MAX, 300}, {400, INT_MAX, 400, INT_MIN},
                                       {INT_MIN, INT_MIN, 0, 0}}) {
    ASSERT_NO_FATAL_FAILURE(ExpectSamePixels(surface, x1, y1, x2, y2, ClosedFormLine(x1, y1, x2, y2)));
  }
}

TEST(LineEquivalence, TheClosedFormIsTheLoop) {
  std::mt19937 random(13);
  std::uniform_int_distribution<int> x(-400, 1200), y(-300, 900);
  for (int n = 0; n < 3000; ++n) {
    const int x1 = x(random), y1 = y(random), x2 = x(random), y2 = y(random);
    Pixels loop = ReferenceLine(x1, y1, x2, y2), closed = ClosedFormLine(x1, y1, x2, y2);
    std::sort(loop.begin(), loop.end());
    std::sort(closed.begin(), closed.end());
    ASSERT_EQ(loop, closed) << x1 << "," << y1 << " - " << x2 << "," << y2;
  }
}

}  // namespace
}  // namespace platform
