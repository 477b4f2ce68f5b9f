// Circles and texts with centres, radii and positions anywhere in int: the same pixels as the
// plain loops, and, where those loops would take too long, as worked out here.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>

#include "platform/raster/circle.h"
#include "platform/raster/text.h"
#include "support/plain_raster.h"

namespace platform {
namespace {


struct CircleCase {
  const char* name;
  int cx, cy, radius;
  Aspect aspect;
};

void PrintTo(const CircleCase& c, std::ostream* os) { *os << c.name; }

class LargeCircles : public ::testing::TestWithParam<CircleCase> {};

// Radii of millions whose arcs cross the screen: only a few hundred of their steps are visible.
TEST_P(LargeCircles, MatchTheWideLoop) {
  const CircleCase& c = GetParam();
  Surface drawn, expected;
  const int painted = DrawCircle(drawn, c.cx, c.cy, c.radius, 9, c.aspect);
  EXPECT_EQ(painted, testing_support::PlainOutline(expected, c.cx, c.cy, c.radius, 9, c.aspect));
  EXPECT_GT(painted, 0) << "the case must cross the screen to test anything";
  EXPECT_EQ(std::memcmp(drawn.Data(), expected.Data(), drawn.Size()), 0);
}

constexpr int Million = 1 << 20;

INSTANTIATE_TEST_SUITE_P(
    Raster, LargeCircles,
    ::testing::Values(CircleCase{"top of the circle across the screen", 400, 300 + Million, Million, {}},
                      CircleCase{"right side down the screen", 400 - 2 * Million, 300, 2 * Million, {}},
                      CircleCase{"diagonal arc", -Million, -Million, 1483410, {}},
                      CircleCase{"arc through a corner", 799 + Million, -Million / 2, 1172343 + 200, {}},
                      CircleCase{"tall ellipse at the largest aspect", 400, 300, 50, {10000, 1}},
                      CircleCase{"aspect 7001:1, where 64 bits overflowed", 400, 300, 350, {7001, 1}},
                      CircleCase{"flat ellipse at the smallest aspect", 400, 300, 2'500'000, {1, 10000}},
                      CircleCase{"tall ellipse's side across the screen", 400 - 3000, 300, 3000, {10000, 3}},
                      CircleCase{"bottom of a tall ellipse across the screen", 400, 300 + 1000000, 100000, {10, 1}}));

// Beyond what the loop can run: worked out from the circle's shape.
TEST(ExtremeCircles, CentresAndRadiiAtTheLimitsOfInt) {
  struct Case {
    const char* name;
    int cx, cy, radius;
    int painted;
    std::function<bool(int x, int y)> lit;
  };
  const Case cases[] = {
      // The rightmost point is x = -1: nothing shows.
      {"centre at INT_MIN, radius INT_MAX", INT_MIN, 300, INT_MAX, 0, [](int, int) { return false; }},
      // The top reaches row 0 at x = 400 and stays there for tens of thousands of columns.
      {"top touching row 0", 400, INT_MAX, INT_MAX, ScreenWidth, [](int, int y) { return y == 0; }},
      // The screen lies deep inside.
      {"screen inside", -1, -1, INT_MAX, 0, [](int, int) { return false; }},
      {"far corner", INT_MIN, INT_MIN, INT_MAX, 0, [](int, int) { return false; }},
      {"negative radius", 400, 300, INT_MIN, 0, [](int, int) { return false; }},
  };
  for (const Case& c : cases) {
    Surface surface;
    EXPECT_EQ(DrawCircle(surface, c.cx, c.cy, c.radius, 9), c.painted) << c.name;
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) {
        ASSERT_EQ(surface.At(x, y), c.lit(x, y) ? 9 : 0) << c.name << " at " << x << "," << y;
      }
    }
  }
}

// Ellipses the fuzzer found taking hours: their cost is bounded by the screen now.
TEST(ExtremeEllipses, RadiiAtTheLimitsOfIntAtTheLargestAspects) {
  struct Case {
    const char* name;
    int cx, cy, radius;
    Aspect aspect;
    int painted;
    std::function<bool(int x, int y)> lit;
  };
  const Case cases[] = {
      {"the screen deep inside a tall one", 400, 300, INT_MAX, {10000, 1}, 0, [](int, int) { return false; }},
      {"the screen deep inside a flat one", 400, 300, INT_MAX, {1, 10000}, 0, [](int, int) { return false; }},
      // The rightmost point is x = 400; over the screen's rows the side moves by far less than a pixel.
      {"the side of a tall one", -INT_MAX + 400, 300, INT_MAX, {10000, 1}, ScreenHeight,
       [](int x, int) { return x == 400; }},
      // Its vertical radius is INT_MAX / 10000, rounded: 214748.
      {"the top of a flat one", 400, 214748, INT_MAX, {1, 10000}, ScreenWidth,
       [](int, int y) { return y == 0; }},
  };
  for (const Case& c : cases) {
    Surface surface;
    EXPECT_EQ(DrawCircle(surface, c.cx, c.cy, c.radius, 9, c.aspect), c.painted) << c.name;
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) {
        ASSERT_EQ(surface.At(x, y), c.lit(x, y) ? 9 : 0) << c.name << " at " << x << "," << y;
      }
    }
  }
}

// A centred text so long that its left edge comes back onto the screen from near INT_MAX: the
// same pixels as its first cells drawn left-justified there.
TEST(ExtremeTexts, LongCentredTextFromIntMax) {
  DrawingState centred;
  centred.charSize = 10;
  centred.horizontal = HorizontalJustify::Center;
  const std::size_t length = 53'687'089;  // Half its width is INT_MAX - 87: the left edge is 88.
  const std::string text(length, 'W');
  Surface drawn, expected;
  const int painted = DrawText(drawn, centred, INT_MAX, 300, text);
  DrawingState left = centred;
  left.horizontal = HorizontalJustify::Left;
  EXPECT_EQ(painted, DrawText(expected, left, 88, 300, std::string(10, 'W')));
  EXPECT_GT(painted, 0);
  EXPECT_EQ(std::memcmp(drawn.Data(), expected.Data(), drawn.Size()), 0);
}

TEST(ExtremeTexts, PositionsAtTheLimitsOfIntDrawNothing) {
  struct Case {
    int x, y;
    HorizontalJustify horizontal;
    VerticalJustify vertical;
  };
  const Case cases[] = {
      {10, INT_MIN, HorizontalJustify::Left, VerticalJustify::Bottom},
      {10, INT_MIN, HorizontalJustify::Left, VerticalJustify::Center},
      {10, INT_MAX, HorizontalJustify::Left, VerticalJustify::Top},
      {INT_MIN, 300, HorizontalJustify::Right, VerticalJustify::Top},
      {INT_MAX, 300, HorizontalJustify::Left, VerticalJustify::Top},
      {INT_MAX, 300, HorizontalJustify::Center, VerticalJustify::Top},
  };
  for (const Case& c : cases) {
    DrawingState state;
    state.charSize = 10;
    state.horizontal = c.horizontal;
    state.vertical = c.vertical;
    Surface surface;
    EXPECT_EQ(DrawText(surface, state, c.x, c.y, "Hello"), 0) << c.x << "," << c.y;
    static const Surface black;
    EXPECT_EQ(std::memcmp(surface.Data(), black.Data(), surface.Size()), 0) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace platform
