// The ellipse that jumps over what cannot be seen against the plain midpoint loop that walks it
// all: the same pixels and the same count, for random radii, aspect figures and centres.
#include "platform/raster/ellipse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/raster/circle.h"
#include "support/plain_raster.h"

namespace platform {
namespace {

TEST(EllipseEquivalence, RandomEllipsesMatchThePlainLoop) {
  struct Region {
    const char* name;
    int low, high, maxRadius, maxTerm;  // Centres from [low, high], radii from [0, maxRadius].
  };
  const Region regions[] = {
      {"near the middle, near-square aspects", 100, 700, 400, 12},
      {"across the edges, any aspect", -600, 1400, 2000, 10000},
      {"far beyond the edges", -20000, 20000, 20000, 10000},
      {"small, on the edges", -3, 803, 6, 5},
  };
  std::mt19937 random(47);
  Surface drawn, expected;
  for (const Region& region : regions) {
    SCOPED_TRACE(region.name);
    std::uniform_int_distribution<int> centre(region.low, region.high), radius(0, region.maxRadius),
        term(1, region.maxTerm);
    for (int n = 0; n < 1500; ++n) {
      const int cx = centre(random), cy = centre(random), r = radius(random);
      Aspect aspect{term(random), term(random)};
      if (aspect.x == aspect.y) ++aspect.x;
      drawn.Fill(0);
      expected.Fill(0);
      const int painted = DrawCircle(drawn, cx, cy, r, 9, aspect);
      ASSERT_EQ(painted, testing_support::PlainOutline(expected, cx, cy, r, 9, aspect))
          << cx << "," << cy << " r " << r << " aspect " << aspect.x << ":" << aspect.y;
      ASSERT_EQ(std::memcmp(drawn.Data(), expected.Data(), drawn.Size()), 0)
          << cx << "," << cy << " r " << r << " aspect " << aspect.x << ":" << aspect.y;
    }
  }
}

}  // namespace
}  // namespace platform
