// The benchmarks' clip-then-walk line is the plain per-pixel loop: the same pixels, the same count.
#include "support/plain_raster.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace testing_support {
namespace {

TEST(ClippedPlainLine, LightsThePixelsOfThePerPixelLoop) {
  struct Region {
    const char* name;
    int low, high;  // End point coordinates drawn from [low, high].
  };
  const Region regions[] = {
      {"on the screen", 0, 599},
      {"around the screen", -300, 1100},
      {"far off the screen", -9000, 9000},
      {"near the edges", -3, 3},
  };
  std::mt19937 random(3);
  for (const Region& region : regions) {
    SCOPED_TRACE(region.name);
    std::uniform_int_distribution<int> coordinate(region.low, region.high), edge(0, 1);
    for (int n = 0; n < 600; ++n) {
      int x1 = coordinate(random), y1 = coordinate(random), x2 = coordinate(random), y2 = coordinate(random);
      if (region.high == 3) {  // Ends around a corner or an edge of the screen, not only the top-left.
        x1 += edge(random) * 799, y1 += edge(random) * 599, x2 += edge(random) * 799, y2 += edge(random) * 599;
      }
      platform::Surface plain, clipped;
      const int painted = PlainLine(plain, x1, y1, x2, y2, 5);
      ASSERT_EQ(ClippedPlainLine(clipped, x1, y1, x2, y2, 5), painted) << x1 << "," << y1 << " - " << x2 << "," << y2;
      ASSERT_EQ(std::memcmp(plain.Data(), clipped.Data(), plain.Size()), 0)
          << x1 << "," << y1 << " - " << x2 << "," << y2;
    }
  }
}

}  // namespace
}  // namespace testing_support
