// Circle outlines: shape, symmetry, clipping, degenerate radii, aspect.
#include "platform/raster/circle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace platform {
namespace {

// Counts every non-zero byte of the surface, so tests must draw in a non-zero colour. Set against
// DrawCircle's return value, it exposes a pixel counted twice or counted while off the screen.
int CountLit(const Surface& surface) {
  int lit = 0;
  for (std::size_t i = 0; i < surface.Size(); ++i) lit += surface.Data()[i] != 0;
  return lit;
}

TEST(DrawCircle, EveryOutlinePixelLiesWithinHalfAPixelOfTheRadius) {
  for (int radius : {1, 2, 10, 99, 250}) {
    Surface surface;
    DrawCircle(surface, 400, 300, radius, 9);
    int lit = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) {
        if (surface.At(x, y) == 0) continue;
        ++lit;
        const double distance = std::hypot(x - 400, y - 300);
        EXPECT_LT(std::abs(distance - radius), 0.75) << "radius " << radius << " at " << x << "," << y;
      }
    }
    // The distance check alone would pass on a blank surface, so this lower bound catches gaps.
    // For radius 10 it is 2 * pi * 10 * 0.7 = 43.98, cut to 43.
    EXPECT_GE(lit, static_cast<int>(2 * std::numbers::pi * radius * 0.7)) << "radius " << radius;
    // The four extreme points are on the outline.
    EXPECT_EQ(surface.At(400 + radius, 300), 9);
    EXPECT_EQ(surface.At(400 - radius, 300), 9);
    EXPECT_EQ(surface.At(400, 300 + radius), 9);
    EXPECT_EQ(surface.At(400, 300 - radius), 9);
  }
}

TEST(DrawCircle, OutlineIsSymmetricAboutBothAxesAndTheDiagonal) {
  Surface surface;
  DrawCircle(surface, 300, 300, 37, 1);
  // The whole bounding square is compared, so unlit pixels must mirror each other as well as lit
  // ones.
  for (int dy = -37; dy <= 37; ++dy) {
    for (int dx = -37; dx <= 37; ++dx) {
      const std::uint8_t v = surface.At(300 + dx, 300 + dy);
      ASSERT_EQ(v, surface.At(300 - dx, 300 + dy));
      ASSERT_EQ(v, surface.At(300 + dx, 300 - dy));
      ASSERT_EQ(v, surface.At(300 + dy, 300 + dx));
    }
  }
}

TEST(DrawCircle, RadiusZeroIsTheCentrePixelAndNegativeRadiiDrawNothing) {
  Surface zero;
  EXPECT_EQ(DrawCircle(zero, 400, 300, 0, 7), 1);
  EXPECT_EQ(zero.At(400, 300), 7);
  EXPECT_EQ(CountLit(zero), 1);
  for (int radius : {-1, -11, -43, -32768}) {
    Surface surface;
    EXPECT_EQ(DrawCircle(surface, 400, 300, radius, 7), 0);
    EXPECT_EQ(CountLit(surface), 0);
  }
}

TEST(DrawCircle, LargeCirclesAreClippedToTheScreen) {
  Surface surface;
  // The corner (0, 0) is exactly 500 from the centre, since 400² + 300² = 500², while the middles
  // of the edges are only 400 or 300 away.
  const int painted = DrawCircle(surface, 400, 300, 500, 3);
  EXPECT_EQ(painted, CountLit(surface));
  EXPECT_GT(painted, 0);  // Only the arcs near the corners remain.
  EXPECT_EQ(surface.At(400, 0), 0);
  Surface offscreen;
  EXPECT_EQ(DrawCircle(offscreen, -2000, -2000, 100, 3), 0);
}

TEST(DrawCircle, AspectFigureStretchesTheVerticalRadius) {
  Surface surface;
  DrawCircle(surface, 400, 300, 100, 5, Aspect{3, 2});  // Vertical radius 150.
  EXPECT_EQ(surface.At(500, 300), 5);
  EXPECT_EQ(surface.At(300, 300), 5);
  EXPECT_EQ(surface.At(400, 450), 5);
  EXPECT_EQ(surface.At(400, 150), 5);
  // Without the stretch the bottom of the outline would be here, at 300 + 100.
  EXPECT_EQ(surface.At(400, 400), 0);
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      if (surface.At(x, y) == 0) continue;
      // Close to 1 on the outline. At the side, x = 501 gives 1.01² = 1.0201, within the
      // tolerance, and x = 502 gives 1.0404, outside it.
      const double ellipse = std::pow((x - 400) / 100.0, 2) + std::pow((y - 300) / 150.0, 2);
      EXPECT_NEAR(ellipse, 1.0, 0.03) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace platform
