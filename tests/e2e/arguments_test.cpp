// The real binary's arguments and start: --help, --version, bad arguments, nothing to show on,
// and DROMB_WORK_DIR, where relative paths go while the driver file is found where it started.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/command_line.h"
#include "support/demo_directory.h"
#include "support/png_reader.h"
#include "support/run_binary.h"

namespace {

using testing_support::BinaryRun;
using testing_support::Command;
using testing_support::RunCommand;

class Arguments : public testing_support::DemoDirectoryTest {};

// No DROMB_VIDEO, no desktop, no terminal (standard input is /dev/null) and no script: a program
// that started would fail to open graphics, so code 0 and the text alone show it did not start.
TEST_F(Arguments, HelpAndVersionAreAnsweredWithoutStartingTheProgram) {
  const BinaryRun help = RunCommand({{"--help"}}, directory_, {{"DROMB_SPEED", "warp"}});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out, platform::HelpText());
  EXPECT_EQ(help.err, "");
  const BinaryRun version = RunCommand({{"--version"}}, directory_, {});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("dromb-demo ") + DROMB_PROJECT_VERSION + "\n");
  EXPECT_EQ(version.err, "");
}

TEST_F(Arguments, AnyOtherArgumentIsNamedInOneLineWithCode2) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-h"}, {"--version", "--fullscreen"}, {"menu"}}) {
    const std::string named = arguments.back();
    const BinaryRun run = RunCommand({arguments}, directory_, {{"DROMB_VIDEO", "headless"}, {"DROMB_SCRIPT", "q"}});
    EXPECT_EQ(run.exitCode, 2) << named;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("dromb-demo: unknown argument '" + named + "'")) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

TEST_F(Arguments, AutoWithNothingToShowOnSaysSoThenTheGuardLineAndCode1) {
  const BinaryRun run = RunCommand({}, directory_, {});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "dromb-demo: no desktop or terminal to show the demo on (over SSH, 'ssh -t' gives it a terminal); "
            "DROMB_VIDEO=headless with DROMB_SCRIPT runs it scripted\n");
  EXPECT_EQ(run.out, "BGI Error: Graphics not initialized (use InitGraph)\n");
}

TEST_F(Arguments, AutoWithAScriptAndNothingElsePlaysHeadless) {
  const BinaryRun run = RunCommand({}, directory_, {{"DROMB_SCRIPT", "wait shot:menu.png q wait q"}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(directory_ / "menu.png"));
}

// The process starts where the driver file is; every relative path the user gives names a file
// in the work directory instead.
TEST_F(Arguments, RelativePathsNameFilesInTheWorkDirectory) {
  const std::filesystem::path work = directory_ / "work";
  std::filesystem::create_directory(work);
  std::ofstream(work / "keys.txt") << "wait shot:shots/menu.png q wait q";
  std::filesystem::create_directory(work / "shots");
  const BinaryRun run = RunCommand({}, directory_,
                                   {{"DROMB_VIDEO", "headless"}, {"DROMB_SEED", "1"}, {"DROMB_SCRIPT", "@keys.txt"},
                                    {"DROMB_TRACE", "trace.txt"}, {"DROMB_RECORD", "run.gif"}, {"DROMB_WORK_DIR", "work"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* name : {"shots/menu.png", "trace.txt", "run.gif"}) {
    EXPECT_TRUE(std::filesystem::exists(work / name)) << name;
    EXPECT_FALSE(std::filesystem::exists(directory_ / name)) << name;
  }
  EXPECT_EQ(testing_support::ReadIndexedPng(work / "shots/menu.png").At(97, 97), 38);
}

TEST_F(Arguments, AWorkDirectoryThatCannotBeEnteredIsABadSetting) {
  const BinaryRun run = RunCommand({}, directory_, {{"DROMB_VIDEO", "headless"}, {"DROMB_SCRIPT", "q"},
                                                    {"DROMB_WORK_DIR", "no-such-directory"}});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "dromb-demo: DROMB_WORK_DIR: cannot enter 'no-such-directory': No such file or directory\n");
  EXPECT_EQ(run.out, "");
}

}  // namespace
