// The whole program in-process: start-up order, normal end, the failing start.
#include "shell/program.h"

#include <gtest/gtest.h>

#include "shell/globals.h"
#include "support/test_platform.h"

namespace {

using testing_support::Slice;
using testing_support::TestPlatform;
using testing_support::TestPlatformOptions;

TEST(Program, StartsMenusAndEndsWithCode0AfterTheClosingScreen) {
  TestPlatform test({.script = "d q q"});
  EXPECT_EQ(test.Run(ProgramMain), 0);
  const std::vector<std::string> lines = test.TraceLines();
  EXPECT_EQ(Slice(lines, 0, 4), (std::vector<std::string>{"InstallUserDriver \"SVGA256\" -> 1",
                                                          "InitGraph 1 3 \"\" -> 0", "SetColor 15", "Randomize"}));
  EXPECT_EQ(Slice(lines, lines.size() - 3, 3), (std::vector<std::string>{"Delay 250", "CloseGraph", "Halt 0"}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "OutTextXY 400 300 \"The End\""), 1);
  EXPECT_EQ(GraphMode, 3);
  EXPECT_EQ(test.TextScreen(), "");
}

TEST(Program, WithoutTheDriverFileOnlyTheGuardLineAppearsAndTheCodeIs1) {
  TestPlatform test({.script = "q", .withDriverFile = false});
  EXPECT_EQ(test.Run(ProgramMain), 1);
  EXPECT_EQ(test.TextScreen(), "BGI Error: Graphics not initialized (use InitGraph)\n");
  EXPECT_EQ(test.Errors(), "");
  EXPECT_EQ(GraphDriver, -3);
  const std::vector<std::string> lines = test.TraceLines();
  EXPECT_EQ(lines.back(), "SetColor 15") << "Randomize and the menus never run";
}

TEST(Program, BreakAtTheMainMenuEndsWith255WithoutTheClosingScreen) {
  TestPlatform test({.script = "<Ctrl-Break>"});
  EXPECT_EQ(test.Run(ProgramMain), 255);
  EXPECT_EQ(test.TextScreen(), "^C\n");
  const std::vector<std::string> lines = test.TraceLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "OutTextXY 400 300 \"The End\""), 0);
}

TEST(Program, GlobalsStartAtZeroOnEveryRun) {
  MenuKey = 99;
  ColorCounter = 1234;
  TestPlatform test({.script = "q"});
  test.Run(ProgramMain);
  EXPECT_EQ(MenuKey, 'q');
  EXPECT_EQ(ColorCounter, 0);
}

// At the max speed drawing is free, so a polling effect took as many turns as key checks fit in
// a scripted +N: seconds of wall time per virtual millisecond. While the script waits for time,
// drawing costs what it does at the normal speed, so both speeds make exactly the same calls.
TEST(Program, AScriptedPauseAtMaxSpeedRunsWhatTheNormalSpeedRuns) {
  for (const char* script : {"d d +40 q q q", "d a +300 q q q", "c +2000 q q", "d g +1000 q q q"}) {
    SCOPED_TRACE(script);
    TestPlatform normal({.script = script});
    ASSERT_EQ(normal.Run(ProgramMain), 0);
    const std::vector<std::string> expected = normal.TraceLines();
    TestPlatform max({.script = script, .speed = 0.0});
    ASSERT_EQ(max.Run(ProgramMain), 0);
    EXPECT_EQ(max.TraceLines().size(), expected.size());
    EXPECT_TRUE(max.TraceLines() == expected);  // Not printed: hundreds of thousands of lines.
  }
}

}  // namespace
