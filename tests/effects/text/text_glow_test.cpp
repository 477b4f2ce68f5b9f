// The text glow: the shades of a cycle, the pause after each draw, the key test once a cycle.
#include "effects/text/text_glow.h"

#include <gtest/gtest.h>

#include "shell/globals.h"
#include "shell/main_menu.h"
#include "support/effect_setup.h"
#include "support/trace_reading.h"

namespace {

using testing_support::Call;
using testing_support::EnterFromMenu;
using testing_support::TestPlatform;
using testing_support::TextAt;
using testing_support::WaitingCodes;

const std::string Message = TextAt(400, 300, "This is only a test, please do not be alarmed.");

// One cycle: 16 up from black to white, 16 down from white to black, each draw followed by 50 ms.
std::vector<std::string> Cycle() {
  std::vector<int> shades;
  for (int shade = 16; shade <= 31; ++shade) shades.push_back(shade);
  for (int shade = 31; shade >= 16; --shade) shades.push_back(shade);
  std::vector<std::string> lines;
  for (const int shade : shades) {
    lines.push_back(Call("SetColor", {shade}));
    lines.push_back(Message);
    lines.push_back("Delay 50");
  }
  return lines;
}

struct GlowRun {
  const char* script;
  int cycles;  // Cycles drawn before the key test finds the key.
  std::string leftWaiting;
  friend void PrintTo(const GlowRun& run, std::ostream* os) { *os << run.script; }
};

class TextGlowKeys : public ::testing::TestWithParam<GlowRun> {};

// The key is tested only after the last black step; whatever is waiting is left for the menu.
TEST_P(TextGlowKeys, RunsWholeCyclesAndLeavesTheKeysWaiting) {
  TestPlatform test({.script = GetParam().script});
  EnterFromMenu(test);
  ASSERT_EQ(test.Run(TextGlow), std::nullopt);
  std::vector<std::string> expected = {"ClearViewPort", "SetTextJustify 1 1"};
  for (int cycle = 1; cycle <= GetParam().cycles; ++cycle) {
    for (const std::string& line : Cycle()) expected.push_back(line);
    expected.push_back(cycle == GetParam().cycles ? "KeyPressed -> 1" : "KeyPressed -> 0");
  }
  EXPECT_EQ(test.TraceLines(), expected);
  EXPECT_EQ(WaitingCodes(test), GetParam().leftWaiting);
  EXPECT_EQ(ColorCounter, 16);
}

INSTANTIATE_TEST_SUITE_P(
    TextGlow, TextGlowKeys,
    ::testing::Values(GlowRun{"q", 1, "q"},                 // Already waiting: still one whole cycle.
                      GlowRun{"+100 q", 1, "q"},            // Pressed in the up run of the first cycle.
                      GlowRun{"+2000 q", 2, "q"},           // Pressed in the second cycle (a cycle is 1.6 s).
                      GlowRun{"+100 a b c", 1, "abc"},      // Several keys: all stay, in order.
                      GlowRun{"<F7>", 1, std::string("\0A", 2)},  // Both codes of a two-code key stay.
                      GlowRun{"wait wait wait q", 3, "q"}));

TEST(TextGlow, TheKeyThatStopsItIsTheMainMenusNextChoice) {
  TestPlatform test({.script = "c +100 q"});
  test.OpenGraphics();
  ASSERT_EQ(test.Run(MainMenu), std::nullopt);
  const std::vector<std::string> lines = test.TraceLines();
  const auto stop = std::find(lines.begin(), lines.end(), "KeyPressed -> 1");
  ASSERT_NE(stop, lines.end());
  ASSERT_GE(lines.end() - stop, 3);
  EXPECT_EQ(*(stop + 1), "ClearViewPort") << "the menu draws itself again";
  const auto nextRead = std::find_if(stop, lines.end(), [](const std::string& l) { return l.starts_with("ReadKey"); });
  ASSERT_NE(nextRead, lines.end());
  EXPECT_EQ(*nextRead, "ReadKey -> 113");
  EXPECT_EQ(*(nextRead + 3), "OutTextXY 400 300 \"The End\"");
}

}  // namespace
