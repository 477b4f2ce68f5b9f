// `cmake --install` into a temporary prefix: what lands where, and the installed launcher run from
// another directory, writing where the user is and finding its driver file where it was installed.
#include <gtest/gtest.h>

#include "e2e/installed_program.h"
#include "platform/command_line.h"
#include "support/test_platform.h"

namespace {

using testing_support::BinaryRun;
using testing_support::ReadText;
using testing_support::RunShell;

class Install : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testing_support::MakeTempDirectory();
    prefix_ = root_ / "prefix";
    const std::string command = std::string("'") + DROMB_CMAKE + "' --install '" + DROMB_BUILD_DIRECTORY +
                                "' --prefix '" + prefix_.string() + "'";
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
  EXPECT_NE(launcher & std::filesystem::perms::others_exec, std::filesystem::perms::none);
  const std::string entry = ReadText(prefix_ / "share/applications/dromb-demo.desktop");
  EXPECT_NE(entry.find("\nExec=dromb-demo\n"), std::string::npos);
  EXPECT_NE(entry.find("\nIcon=dromb-demo\n"), std::string::npos);
}

TEST_F(Install, TheDesktopEntryIsValid) {
  const std::filesystem::path log = root_ / "validate.log";
  const std::string entry = (prefix_ / "share/applications/dromb-demo.desktop").string();
  EXPECT_EQ(RunShell("desktop-file-validate '" + entry + "'", log), 0) << ReadText(log);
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
  for (const char* part : {".SH ENVIRONMENT", ".SH FILES", "BGI_WORK_DIR", "SVGA256.BGI", "Ctrl+F11"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
}

TEST_F(Install, TheLauncherRunsFromAnotherDirectoryAndWritesThere) {
  const std::filesystem::path user = root_ / "somewhere else";
  const BinaryRun run = testing_support::PlayMenuThrough(prefix_ / "bin/dromb-demo", user);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  const std::string snapshot = ReadText(user / "pictures/menu.png");
  ASSERT_FALSE(snapshot.empty());
  EXPECT_EQ(snapshot, testing_support::BuildsOwnMenuSnapshot());
  EXPECT_FALSE(std::filesystem::exists(prefix_ / "lib/dromb-demo/pictures"));
}

TEST_F(Install, TheLauncherPassesArgumentsOnAndWorksThroughALink) {
  std::filesystem::create_symlink(prefix_ / "bin/dromb-demo", root_ / "linked-demo");
  const BinaryRun version = testing_support::RunCommand({{"--version"}, root_ / "linked-demo"}, root_, {});
  EXPECT_EQ(version.exitCode, 0) << version.err;
  EXPECT_EQ(version.out, std::string("dromb-demo ") + DROMB_PROJECT_VERSION + "\n");
  const BinaryRun bad = testing_support::RunCommand({{"--fast"}, prefix_ / "bin/dromb-demo"}, root_, {});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_TRUE(bad.err.starts_with("dromb-demo: unknown argument '--fast'")) << bad.err;
}

}  // namespace
