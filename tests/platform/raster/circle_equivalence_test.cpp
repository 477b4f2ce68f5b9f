// The circle against the plain midpoint loop with a test per point: the same pixels and the same
// count, for random centres and radii, on the screen, across its edges and far beyond them.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <utility>

#include "platform/raster/circle.h"

namespace platform {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// The loop the optimised circle must match: the octant's point and its mirror images, each
// tested against the screen, repeats counted once.
PixelSet ReferenceCircle(int cx, int cy, int radius) {
  PixelSet pixels;
  const auto plot = [&](long long x, long long y) {
    if (x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight) pixels.insert({int(x), int(y)});
  };
  int x = 0, y = radius, decision = 1 - radius;
  while (x <= y) {
    for (const auto& [dx, dy] : {std::pair{x, y}, {y, x}}) {
      plot(cx + dx, cy + dy);
      plot(cx - dx, cy + dy);
      plot(cx + dx, cy - dy);
      plot(cx - dx, cy - dy);
    }
    if (decision < 0) {
      decision += 2 * x + 3;
    } else {
      decision += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
  return pixels;
}

void ExpectSameCircle(Surface& surface, int cx, int cy, int radius) {
  const PixelSet expected = ReferenceCircle(cx, cy, radius);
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
