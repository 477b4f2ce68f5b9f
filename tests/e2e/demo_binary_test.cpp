// The real binary, run headless as a user would: exit codes, messages, snapshots, trace file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/demo_directory.h"
#include "support/png_reader.h"
#include "support/run_binary.h"
#include "support/test_platform.h"

namespace {

using testing_support::BinaryRun;
using testing_support::IndexedImage;
using testing_support::ReadIndexedPng;
using testing_support::RunDemo;

// Each test runs the demo to its end in directory_, which the base fixture supplies with the
// driver file, and then judges it from outside by exit code, output streams and the files left
// there.
class DemoBinary : public testing_support::DemoDirectoryTest {
 protected:
  BinaryRun Run(const std::string& script, std::map<std::string, std::string> extra = {}) {
    // Set after the caller's map is taken, so these two win over the same keys in `extra`. A test
    // that needs a script left unset has to call RunDemo itself.
    extra["DROMB_VIDEO"] = "headless";
    extra["DROMB_SCRIPT"] = script;
    return RunDemo(directory_, extra);
  }

};

TEST_F(DemoBinary, BothMenusAreSnapshottedAndQuitEndsWithCode0) {
  // The d opens the fades menu, the first q leaves it and the second ends the program.
  const BinaryRun run = Run("wait shot:menu.png d wait shot:fades.png q wait q");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  const IndexedImage menu = ReadIndexedPng(directory_ / "menu.png");
  ASSERT_EQ(menu.width, 800);
  ASSERT_EQ(menu.height, 600);
  // Fatal, because palette[40] below would be out of range in a shorter palette.
  ASSERT_EQ(menu.palette.size(), 256u);
  EXPECT_EQ(menu.palette[40], (platform::Rgb{255, 0, 0}));
  EXPECT_EQ(menu.At(97, 97), 38);    // Outer frame.
  EXPECT_EQ(menu.At(100, 300), 36);  // Inner frame.
  EXPECT_EQ(menu.At(400, 400), 0);
  const IndexedImage fades = ReadIndexedPng(directory_ / "fades.png");
  EXPECT_EQ(fades.At(703, 503), 38);
  // Both menus have colour 38 in their frames, so only the whole picture shows that the second
  // shot is not the first menu again.
  EXPECT_NE(menu.pixels, fades.pixels);
}

TEST_F(DemoBinary, WithoutTheDriverFileOnlyTheGuardLineIsPrintedAndTheCodeIs1) {
  std::filesystem::remove(directory_ / "SVGA256.BGI");
  std::filesystem::create_directory(directory_ / "elsewhere");
  // A good copy one directory down must not be picked up: the guard line is still expected.
  std::filesystem::copy_file(DROMB_DRIVER_FILE, directory_ / "elsewhere" / "SVGA256.BGI");
  const BinaryRun run = Run("q");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "BGI Error: Graphics not initialized (use InitGraph)\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(DemoBinary, AGarbledDriverFileEndsLikeAMissingOne) {
  // The temporary stream closes at the end of this statement, so the garbage is on disk before the
  // run starts.
  std::ofstream(directory_ / "SVGA256.BGI", std::ios::trunc) << std::string(100000, '\xFF');
  const BinaryRun run = Run("q");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "BGI Error: Graphics not initialized (use InitGraph)\n");
}

TEST_F(DemoBinary, BreakEndsWith255AfterEchoingCaretC) {
  const BinaryRun run = Run("wait <Ctrl-Break>");
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(run.out, "^C\n");
  EXPECT_EQ(run.err, "");
}

struct BadStart {
  std::map<std::string, std::string> environment;
  // Only the beginning of the message, so that its tail can change freely.
  std::string errorStart;
};

TEST_F(DemoBinary, BadSettingsAndUsedUpScriptsEndWithCode2AndOneLine) {
  for (const BadStart& c :
       {BadStart{{{"DROMB_SCRIPT", "a <Nope>"}}, "dromb-demo: DROMB_SCRIPT: unknown key name '<Nope>'"},
        BadStart{{{"DROMB_SEED", "soon"}}, "dromb-demo: DROMB_SEED: expected"},
        BadStart{{{"DROMB_SPEED", "warp"}}, "dromb-demo: DROMB_SPEED: expected"},
        BadStart{{{"DROMB_TRACE", "/nonexistent/dir/trace.txt"}}, "dromb-demo: DROMB_TRACE: cannot write trace file"},
        BadStart{{{"DROMB_COLOUR", "1"}}, "dromb-demo: DROMB_COLOUR: unknown setting"},
        BadStart{{{"DROMB_SCRIPT", "d"}}, "dromb-demo: the input script is used up"},
        BadStart{{{"DROMB_SCRIPT", "shot:/nonexistent/dir/x.png q"}}, "dromb-demo: cannot write snapshot"}}) {
    std::map<std::string, std::string> environment = c.environment;
    environment["DROMB_VIDEO"] = "headless";
    // With q, a bad setting that was accepted would end the run with code 0 and fail the check for
    // 2. Cases with their own script keep it: "d" has to run out of keys.
    if (!environment.contains("DROMB_SCRIPT")) environment["DROMB_SCRIPT"] = "q";
    const BinaryRun run = RunDemo(directory_, environment);
    EXPECT_EQ(run.exitCode, 2) << c.errorStart;
    EXPECT_TRUE(run.err.starts_with(c.errorStart)) << run.err;
    // One newline in all, so the matched start belongs to the only line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "") << c.errorStart;
  }
}

TEST_F(DemoBinary, TraceFileListsTheRunsCalls) {
  const BinaryRun run = Run("q", {{"DROMB_TRACE", "calls.txt"}, {"DROMB_SEED", "1"}});
  ASSERT_EQ(run.exitCode, 0);
  std::ifstream in(directory_ / "calls.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Keeps front(), lines[2] and back() within the vector.
  ASSERT_GT(lines.size(), 30u);
  EXPECT_EQ(lines.front(), "InstallUserDriver \"SVGA256\" -> 1");
  EXPECT_EQ(lines[2], "SetColor 15");
  EXPECT_EQ(lines.back(), "Halt 0");
}

TEST_F(DemoBinary, SameSeedAndScriptGiveIdenticalSnapshots) {
  // The +500 is half a second of virtual time, so the second shot depends on the script and not on
  // the machine's speed.
  const std::string script = "a wait shot:one.png x d a +500 shot:two.png q q";
  const BinaryRun first = Run(script, {{"DROMB_SEED", "7"}});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // Moved aside because the second run writes the same names. It also means a run that saved
  // nothing cannot be compared with the first run's leftovers.
  std::filesystem::rename(directory_ / "one.png", directory_ / "one-first.png");
  std::filesystem::rename(directory_ / "two.png", directory_ / "two-first.png");
  const BinaryRun second = Run(script, {{"DROMB_SEED", "7"}});
  ASSERT_EQ(second.exitCode, 0);
  EXPECT_EQ(ReadIndexedPng(directory_ / "one.png").pixels, ReadIndexedPng(directory_ / "one-first.png").pixels);
  EXPECT_EQ(ReadIndexedPng(directory_ / "two.png").pixels, ReadIndexedPng(directory_ / "two-first.png").pixels);
}

}  // namespace
