// The circle against the plain midpoint loop with a test per point: the same pixels and the same
// count, for random centres and radii, on the screen, across its edges and far beyond them.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/raster/circle.h"
#include "support/plain_raster.h"

namespace platform {
namespace {

using testing_support::PixelSet;

void ExpectSameCircle(Surface& surface, int cx, int cy, int radius) {
  const PixelSet expected = testing_support::PlainCirclePixels(cx, cy, radius);
  const int painted = DrawCircle(surface, cx, cy, radius, 9);
  ASSERT_EQ(painted, static_cast<int>(expected.size())) << cx << "," << cy << " r " << radius;
  for (const auto& [x, y] : expected) {
    ASSERT_EQ(surface.At(x, y), 9) << "missing " << x << "," << y << " of " << cx << "," << cy << " r " << radius;
    surface.Set(x, y, 0);
  }
  static const Surface black;
  ASSERT_EQ(std::memcmp(surface.Data(), black.Data(), surface.Size()), 0)
      << "extra pixels on " << cx << "," << cy << " r " << radius;
}

TEST(CircleEquivalence, RandomCirclesMatchThePlainLoop) {
  struct Region {
    const char* name;
    int low, high, maxRadius;  // Centre coordinates drawn from [low, high], radius from [0, maxRadius].
  };
  const Region regions[] = {
      {"small, near the middle", 100, 500, 60},
      {"across the edges", -100, 900, 400},
      {"large, centre anywhere near", -1000, 1800, 1200},
      {"tiny, on the edges", -3, 803, 4},
  };
  std::mt19937 random(31);
  Surface surface;
  for (const Region& region : regions) {
    SCOPED_TRACE(region.name);
    std::uniform_int_distribution<int> centre(region.low, region.high), radius(0, region.maxRadius);
    for (int n = 0; n < 1500; ++n) {
      ASSERT_NO_FATAL_FAILURE(ExpectSameCircle(surface, centre(random), centre(random), radius(random)));
    }
  }
}

// Circles that just fit, and just do not: where the test for the whole circle on the screen flips.
TEST(CircleEquivalence, CirclesTouchingTheEdgesMatchThePlainLoop) {
  Surface surface;
  for (int radius : {1, 2, 7, 299, 300}) {
    for (int shift : {-1, 0, 1}) {
      ASSERT_NO_FATAL_FAILURE(ExpectSameCircle(surface, radius + shift, 300, radius));
      ASSERT_NO_FATAL_FAILURE(ExpectSameCircle(surface, 799 - radius + shift, 300, radius));
      ASSERT_NO_FATAL_FAILURE(ExpectSameCircle(surface, 400, radius + shift, radius));
      ASSERT_NO_FATAL_FAILURE(ExpectSameCircle(surface, 400, 599 - radius + shift, radius));
    }
  }
}

}  // namespace
}  // namespace platform
