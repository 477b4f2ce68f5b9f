// `cmake --install` into a temporary prefix: what lands where, and the installed launcher run from
// another directory, writing where the user is and finding its driver file where it was installed.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "e2e/installed_program.h"
#include "platform/command_line.h"
#include "support/png_reader.h"
#include "support/test_platform.h"

namespace {

using testing_support::BinaryRun;
using testing_support::ReadText;
using testing_support::RunShell;

// Every test gets its own fresh installation under a temporary root, with logs and user
// directories placed beside the prefix and not in it. Tests can therefore check that a run added
// nothing to the installed tree.
class Install : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testing_support::MakeTempDirectory();
    prefix_ = root_ / "prefix";
    const std::string command = std::string("'") + DROMB_CMAKE + "' --install '" + DROMB_BUILD_DIRECTORY +
                                "' --prefix '" + prefix_.string() + "'";
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // half-made prefix; TearDown still removes the root.
    ASSERT_EQ(RunShell(command, root_ / "install.log"), 0) << ReadText(root_ / "install.log");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::filesystem::path root_;
  std::filesystem::path prefix_;
};

TEST_F(Install, PutsTheProgramBesideItsDriverFileAndTheLauncherOnThePath) {
  for (const char* file : {"lib/dromb-demo/dromb-demo", "lib/dromb-demo/SVGA256.BGI", "bin/dromb-demo",
                           "share/applications/dromb-demo.desktop",
                           "share/icons/hicolor/scalable/apps/dromb-demo.svg", "share/man/man6/dromb-demo.6.gz",
                           "share/doc/dromb-demo/copyright"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(prefix_ / file)) << file;
  }
  const auto launcher = std::filesystem::status(prefix_ / "bin/dromb-demo").permissions();
  // Checks the execute bit for other users, since a launcher that only its owner could run would
  // be of no use in a shared prefix.
  EXPECT_NE(launcher & std::filesystem::perms::others_exec, std::filesystem::perms::none);
  const std::string entry = ReadText(prefix_ / "share/applications/dromb-demo.desktop");
  // The newlines on both sides make this match a whole line: an absolute path or an added argument
  // after Exec= would fail. The bare name is looked up on the PATH, as the bare Icon name is
  // looked up in the icon theme.
  EXPECT_NE(entry.find("\nExec=dromb-demo\n"), std::string::npos);
  EXPECT_NE(entry.find("\nIcon=dromb-demo\n"), std::string::npos);
}

// A prefix whose bin is not on PATH (~/.local on many systems) gets one line saying how to start
// the demo; one on PATH gets none. The install in SetUp ran with the tests' PATH.
TEST_F(Install, SaysWhenTheCommandIsNotOnThePath) {
  const std::string bin = (prefix_ / "bin").string();
  const std::string hint = bin + " is not on PATH: start the demo as " + bin + "/dromb-demo, or add that directory to PATH\n";
  const std::string install = std::string("'") + DROMB_CMAKE + "' --install '" + DROMB_BUILD_DIRECTORY + "' --prefix '" +
                              prefix_.string() + "'";
  ASSERT_EQ(RunShell(install, root_ / "off-path.log"), 0);
  EXPECT_NE(ReadText(root_ / "off-path.log").find(hint), std::string::npos) << ReadText(root_ / "off-path.log");
  // On PATH, also as a link to it and with a trailing slash.
  std::filesystem::create_directory_symlink(prefix_ / "bin", root_ / "linked-bin");
  for (const std::string& entry : {bin, bin + "/", (root_ / "linked-bin").string()}) {
    ASSERT_EQ(RunShell("PATH='" + entry + "':\"$PATH\" " + install, root_ / "on-path.log"), 0);
    EXPECT_EQ(ReadText(root_ / "on-path.log").find("is not on PATH"), std::string::npos)
        << entry << "\n" << ReadText(root_ / "on-path.log");
  }
}

TEST_F(Install, TheDesktopEntryIsValid) {
  const std::filesystem::path log = root_ / "validate.log";
  const std::string entry = (prefix_ / "share/applications/dromb-demo.desktop").string();
  EXPECT_EQ(RunShell("desktop-file-validate '" + entry + "'", log), 0) << ReadText(log);
  // RunShell sends both output streams to the log, so an empty log also rules out remarks that
  // leave the exit code at 0.
  EXPECT_EQ(ReadText(log), "");
}

TEST_F(Install, TheManualPageIsTheHelpText) {
  const std::filesystem::path page = root_ / "dromb-demo.6";
  ASSERT_EQ(RunShell("gzip -dc '" + (prefix_ / "share/man/man6/dromb-demo.6.gz").string() + "' >'" + page.string() + "'",
                     root_ / "gzip.log"),
            0);
  const std::string text = ReadText(page);
  EXPECT_NE(text.find(".TH DROMB-DEMO \"6\""), std::string::npos) << text.substr(0, 200);
  EXPECT_NE(text.find(DROMB_PROJECT_VERSION), std::string::npos);
  for (const char* part : {".SH ENVIRONMENT", ".SH FILES", "DROMB_WORK_DIR", "SVGA256.BGI", "Ctrl+F11"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
}

TEST_F(Install, TheLauncherRunsFromAnotherDirectoryAndWritesThere) {
  // The space in the name is deliberate: a launcher that left the directory unquoted would break
  // here.
  const std::filesystem::path user = root_ / "somewhere else";
  const BinaryRun run = testing_support::PlayMenuThrough(prefix_ / "bin/dromb-demo", user);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  const std::string snapshot = ReadText(user / "pictures/menu.png");
  // Needed before the comparison: ReadText gives an empty string for a missing file and
  // BuildsOwnMenuSnapshot gives one for a failed run, so two failures would otherwise compare
  // equal.
  ASSERT_FALSE(snapshot.empty());
  EXPECT_EQ(snapshot, testing_support::BuildsOwnMenuSnapshot());
  // The script's snapshot path is relative, so a launcher that changed to the program's directory
  // without passing on the user's would have written here.
  EXPECT_FALSE(std::filesystem::exists(prefix_ / "lib/dromb-demo/pictures"));
}

// A shell's $(pwd) drops the newlines a directory's name ends with: the launcher must not, even
// when a directory of the shorter name lies beside it.
TEST_F(Install, TheLauncherKeepsTheDirectorysNameExactly) {
  std::filesystem::create_directories(root_ / "wd/pictures");
  const std::string snapshot = testing_support::BuildsOwnMenuSnapshot();
  ASSERT_FALSE(snapshot.empty());
  for (const char* name : {"wd\n", "wd\n\n\n", "\n", "ends in a space \n "}) {
    SCOPED_TRACE(testing::PrintToString(std::string(name)));
    const std::filesystem::path user = root_ / name;
    const BinaryRun run = testing_support::PlayMenuThrough(prefix_ / "bin/dromb-demo", user);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(ReadText(user / "pictures/menu.png") == snapshot) << "no snapshot, or another, in the directory";
    EXPECT_FALSE(std::filesystem::exists(root_ / "wd/pictures/menu.png")) << "the snapshot went to the sibling";
  }
}

TEST_F(Install, TheLauncherPassesArgumentsOnAndWorksThroughALink) {
  // The link lies outside the prefix, so a launcher that looked for its program relative to the
  // link's own directory would not find it.
  std::filesystem::create_symlink(prefix_ / "bin/dromb-demo", root_ / "linked-demo");
  const BinaryRun version = testing_support::RunCommand({{"--version"}, root_ / "linked-demo"}, root_, {});
  EXPECT_EQ(version.exitCode, 0) << version.err;
  EXPECT_EQ(version.out, std::string("dromb-demo ") + DROMB_PROJECT_VERSION + "\n");
  const BinaryRun bad = testing_support::RunCommand({{"--fast"}, prefix_ / "bin/dromb-demo"}, root_, {});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_TRUE(bad.err.starts_with("dromb-demo: unknown argument '--fast'")) << bad.err;
}

// Ctrl+F5 in a real terminal (tmux) through the installed launcher: the screenshot lands in the
// directory the command was typed in, not beside the program.
TEST_F(Install, CtrlF5WritesItsScreenshotWhereTheCommandWasTyped) {
  if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  const std::filesystem::path user = root_ / "home";
  std::filesystem::create_directory(user);
  const std::string tmux = "tmux -f /dev/null -S '" + (root_ / "tmux.socket").string() + "' ";
  const std::string run = "cd '" + user.string() + "' && env -i PATH=\"$PATH\" TERM=xterm LANG=C.UTF-8 DROMB_TERMINAL_MODE=16 '" +
                          (prefix_ / "bin/dromb-demo").string() + "'; echo $? > '" + (root_ / "rc").string() + "'";
  ASSERT_EQ(RunShell(tmux + "new-session -d -s demo -x 100 -y 40 \"" + run + "; sleep 600\"", root_ / "tmux.log"), 0)
      << ReadText(root_ / "tmux.log");
  const auto eventually = [](const auto& condition) {
    for (int attempt = 0; attempt < 200; ++attempt) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  };
  // The menu is up once the pane shows more than blanks.
  EXPECT_TRUE(eventually([&] {
    RunShell(tmux + "capture-pane -p -t demo", root_ / "pane.txt");
    return ReadText(root_ / "pane.txt").find_first_not_of(" \n") != std::string::npos;
  }));
  RunShell(tmux + "send-keys -t demo C-F5", root_ / "keys.log");
  EXPECT_TRUE(eventually([&] {
    try {  // Until it exists and is whole.
      return testing_support::ReadIndexedPng(user / "dromb-0001.png").At(97, 97) == 38;  // The menu's frame.
    } catch (const std::exception&) {
      return false;
    }
  })) << "no screenshot in the user's directory";
  RunShell(tmux + "send-keys -t demo q", root_ / "keys.log");
  EXPECT_TRUE(eventually([&] { return std::filesystem::exists(root_ / "rc"); }));
  RunShell(tmux + "kill-server", root_ / "kill.log");
  EXPECT_EQ(ReadText(root_ / "rc"), "0\n");
  EXPECT_FALSE(std::filesystem::exists(prefix_ / "lib/dromb-demo/dromb-0001.png"));
}

}  // namespace
