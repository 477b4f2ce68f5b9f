// The wipe fade: a fresh seed, one colour in 32..51, the 2,804 lines of the four sweeps, no key.
#include "effects/fades/wipe_fade.h"

#include <gtest/gtest.h>

#include "platform/runtime.h"
#include "support/effect_setup.h"
#include "support/trace_reading.h"

namespace {

using testing_support::Call;
using testing_support::EnterFromMenu;
using testing_support::Numbers;
using testing_support::TestPlatform;
using testing_support::WaitingCodes;

// The end points of the sweeps: right edge down, bottom leftwards, left edge up, top rightwards,
// each sweep starting on the corner where the one before ended.
std::vector<std::pair<int, int>> EndPoints() {
  std::vector<std::pair<int, int>> points;
  for (int y = 0; y <= 600; ++y) points.emplace_back(800, y);
  for (int x = 800; x >= 0; --x) points.emplace_back(x, 600);
  for (int y = 600; y >= 0; --y) points.emplace_back(0, y);
  for (int x = 0; x <= 800; ++x) points.emplace_back(x, 0);
  return points;
}

TEST(WipeFade, SeedsAgainTakesOneColourAndSweepsTheFrame) {
  TestPlatform test({.script = "x y"});
  EnterFromMenu(test);
  ASSERT_EQ(test.Run(WipeFade), std::nullopt);
  const std::vector<std::string> lines = test.TraceLines();
  ASSERT_EQ(lines.size(), 3u + 2804u);
  EXPECT_EQ(lines[0], "Randomize");
  const std::vector<long long> random = Numbers(lines[1]);
  ASSERT_EQ(testing_support::CallName(lines[1]), "Random");
  ASSERT_EQ(random.at(0), 20);
  EXPECT_EQ(lines[2], Call("SetColor", {32 + random.at(1)}));
  const std::vector<std::pair<int, int>> points = EndPoints();
  ASSERT_EQ(points.size(), 2804u);
  for (std::size_t i = 0; i < points.size(); ++i) {
    ASSERT_EQ(lines[3 + i], Call("Line", {400, 300, points[i].first, points[i].second})) << "line " << i;
  }
  EXPECT_EQ(WaitingCodes(test), "xy") << "keys typed meanwhile are not read";
}

class WipeFadeSeeds : public ::testing::TestWithParam<std::optional<std::uint64_t>> {};

// Whatever the seed, the colour is one of 32..51 and covers the whole screen.
TEST_P(WipeFadeSeeds, PaintTheWholeScreenInOneColourFrom32To51) {
  TestPlatform test({.seed = GetParam()});
  EnterFromMenu(test);
  test.Run(WipeFade);
  const int color = test.State().color;
  EXPECT_GE(color, 32);
  EXPECT_LE(color, 51);
  for (int y = 0; y < platform::ScreenHeight; ++y) {
    for (int x = 0; x < platform::ScreenWidth; ++x) ASSERT_EQ(test.Screen().At(x, y), color) << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Fades, WipeFadeSeeds,
                         ::testing::Values(std::optional<std::uint64_t>(1), std::optional<std::uint64_t>(2),
                                           std::optional<std::uint64_t>(3), std::optional<std::uint64_t>(987654321),
                                           std::nullopt));  // Seeded from the clock.

// The generator is seeded again before the colour is taken, so the numbers drawn since start-up
// do not decide it: with the same seed, a wipe after other draws has the colour of a fresh one.
TEST(WipeFade, TheColourDoesNotDependOnTheNumbersDrawnBefore) {
  for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    TestPlatform fresh({.seed = seed});
    EnterFromMenu(fresh);
    fresh.Run(WipeFade);
    TestPlatform used({.seed = seed});
    EnterFromMenu(used);
    for (int i = 0; i < 7; ++i) Random(1000);
    used.Run(WipeFade);
    EXPECT_EQ(used.State().color, fresh.State().color) << "seed " << seed;
  }
}

}  // namespace
