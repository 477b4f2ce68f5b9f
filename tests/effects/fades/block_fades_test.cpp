// The block fades: rising and falling colour runs, x before y, the key test once a cycle.
#include "effects/fades/block_fades.h"

#include <gtest/gtest.h>

#include "shell/globals.h"
#include "support/effect_setup.h"
#include "support/trace_reading.h"

namespace {

using testing_support::Call;
using testing_support::EnterFromMenu;
using testing_support::TestPlatform;
using testing_support::TraceReader;
using testing_support::WaitingCodes;

struct BlockFade {
  const char* name;
  void (*routine)();
  int low, high;
  friend void PrintTo(const BlockFade& fade, std::ostream* os) { *os << fade.name; }
};

struct KeyTiming {
  const char* script;
  int cycles;
  friend void PrintTo(const KeyTiming& timing, std::ostream* os) { *os << timing.script; }
};

class BlockFades : public ::testing::TestWithParam<std::tuple<BlockFade, KeyTiming>> {};

// Each cycle rises from the low colour to the high one and falls back, so the high colour comes
// twice at the turn and the low one twice where two cycles meet. Every block takes x, then y.
TEST_P(BlockFades, DrawWholeCyclesOfBlocksAndLeaveTheKeyWaiting) {
  const auto& [fade, timing] = GetParam();
  TestPlatform test({.script = timing.script});
  EnterFromMenu(test);
  ASSERT_EQ(test.Run(fade.routine), std::nullopt);
  std::vector<int> cycle;
  for (int color = fade.low; color <= fade.high; ++color) cycle.push_back(color);
  for (int color = fade.high; color >= fade.low; --color) cycle.push_back(color);
  TraceReader trace(test.TraceLines());
  for (int pass = 1; pass <= timing.cycles; ++pass) {
    SCOPED_TRACE("cycle " + std::to_string(pass));
    for (const int color : cycle) {
      ASSERT_EQ(trace.Next(), Call("SetColor", {color}));
      const long long x = trace.NextRandom(800);
      const long long y = trace.NextRandom(600);
      ASSERT_GE(x, 0);
      ASSERT_GE(y, 0) << trace.Peek();
      ASSERT_EQ(trace.Next(), Call("OutTextXY", {x, y}) + " \"\\xDB\"");
    }
    EXPECT_EQ(trace.Next(), pass == timing.cycles ? "KeyPressed -> 1" : "KeyPressed -> 0");
  }
  EXPECT_TRUE(trace.AtEnd()) << trace.Peek();
  EXPECT_EQ(WaitingCodes(test), "q");
  EXPECT_EQ(ColorCounter, fade.low);
}

INSTANTIATE_TEST_SUITE_P(
    Fades, BlockFades,
    ::testing::Combine(::testing::Values(BlockFade{"ColorFade", ColorFade, 32, 60}, BlockFade{"GrayFade", GrayFade, 16, 31}),
                       ::testing::Values(KeyTiming{"q", 1},  // Already waiting: one whole cycle still runs.
                                         KeyTiming{"wait wait q", 2})),
    [](const auto& testCase) {
      return std::string(std::get<0>(testCase.param).name) + "_" + std::to_string(std::get<1>(testCase.param).cycles) + "Cycles";
    });

}  // namespace
