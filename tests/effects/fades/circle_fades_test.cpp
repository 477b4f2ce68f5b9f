// The circle fades: the radius and colour of every circle, the counts, the negative radii of the
// last cycle, the rings on the screen, then one key.
#include "effects/fades/circle_fades.h"

#include <gtest/gtest.h>

#include "support/effect_setup.h"
#include "support/trace_reading.h"

namespace {

using testing_support::Call;
using testing_support::EnterFromMenu;
using testing_support::TestPlatform;
using testing_support::TraceReader;
using testing_support::WaitingCodes;

struct CircleFadeCase {
  const char* name;
  void (*routine)();
  int first, last;
  int circles;
  int colorOfRadius1, colorOfRadius0;
  int smallestRadius;
  friend void PrintTo(const CircleFadeCase& c, std::ostream* os) { *os << c.name; }
};

// The colour of the circle drawn k-th (radius 500 - k): the ramp rises over one half of a cycle
// and falls over the other, both ends twice in a row.
int ColorOfCircle(const CircleFadeCase& c, int k) {
  const int half = c.last - c.first + 1;
  const int p = k % (2 * half);
  return p < half ? c.first + p : c.last - (p - half);
}

class CircleFades : public ::testing::TestWithParam<CircleFadeCase> {};

TEST_P(CircleFades, DrawEveryRadiusOnceFrom500DownPastZeroThenReadAKey) {
  const CircleFadeCase& c = GetParam();
  TestPlatform test({.script = "x y"});
  EnterFromMenu(test);
  ASSERT_EQ(test.Run(c.routine), std::nullopt);
  TraceReader trace(test.TraceLines());
  for (int k = 0; k < c.circles; ++k) {
    ASSERT_EQ(trace.Next(), Call("SetColor", {ColorOfCircle(c, k)})) << "circle " << k;
    ASSERT_EQ(trace.Next(), Call("Circle", {400, 300, 500 - k})) << "circle " << k;
  }
  EXPECT_EQ(trace.Next(), "ReadKey -> 120");
  EXPECT_TRUE(trace.AtEnd()) << trace.Peek();
  EXPECT_EQ(WaitingCodes(test), "y") << "a second key is the menu's";

  // The landmarks of the run, read straight from the trace.
  const std::vector<std::string> lines = test.TraceLines();
  const auto colorOf = [&](int radius) {
    const auto at = std::find(lines.begin(), lines.end(), Call("Circle", {400, 300, radius}));
    return at == lines.end() || at == lines.begin() ? std::string() : *(at - 1);
  };
  EXPECT_EQ(colorOf(500), Call("SetColor", {c.first}));
  EXPECT_EQ(colorOf(1), Call("SetColor", {c.colorOfRadius1}));
  EXPECT_EQ(colorOf(0), Call("SetColor", {c.colorOfRadius0}));
  EXPECT_EQ(colorOf(c.smallestRadius), Call("SetColor", {c.first}));
  EXPECT_EQ(lines[lines.size() - 2], Call("Circle", {400, 300, c.smallestRadius}));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("Circle"); }),
            c.circles);
}

// Along the horizontal radius each pixel lies on the circle of its own distance from the centre,
// and no later, smaller circle reaches it. Near the centre the platform may draw the negative
// radii, so the check starts beyond them.
TEST_P(CircleFades, LeaveRingsWhoseColoursFollowTheRadius) {
  const CircleFadeCase& c = GetParam();
  TestPlatform test({.script = "x"});
  EnterFromMenu(test);
  test.Run(c.routine);
  for (int d = -c.smallestRadius + 1; d <= 399; ++d) {
    const int color = ColorOfCircle(c, 500 - d);
    ASSERT_EQ(test.Screen().At(400 + d, 300), color) << "radius " << d << " right";
    ASSERT_EQ(test.Screen().At(400 - d, 300), color) << "radius " << d << " left";
  }
}

INSTANTIATE_TEST_SUITE_P(Fades, CircleFades,
                         ::testing::Values(CircleFadeCase{"CircleFade", CircleFade, 32, 65, 544, 55, 56, -43},
                                           CircleFadeCase{"BwCircleFade", BwCircleFade, 16, 31, 512, 28, 27, -11}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(CircleFade, ATwoCodeKeyEndsTheWaitWithItsFirstCode) {
  TestPlatform test({.script = "<F7>"});
  EnterFromMenu(test);
  test.Run(CircleFade);
  EXPECT_EQ(test.TraceLines().back(), "ReadKey -> 0");
  EXPECT_EQ(WaitingCodes(test), "A");
}

}  // namespace
