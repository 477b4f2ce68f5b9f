// The Debian package, made by CPack from the build: its dependencies are computed, lintian finds
// no error in it, it is a game as Debian lays games out (section games, the command in /usr/games,
// the manual page in section 6, the desktop entry in the Game category), and unpacked into a
// throwaway root it runs the demo from any directory.
#include <gtest/gtest.h>

#include "e2e/installed_program.h"
#include "support/test_platform.h"

namespace {

using testing_support::ReadText;
using testing_support::RunShell;

class DebianPackage : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(root); }

  const std::filesystem::path root = testing_support::MakeTempDirectory();
};

TEST_F(DebianPackage, UnpackedItRunsFromAnyDirectory) {
  const std::string quotedRoot = "'" + root.string() + "'";
  ASSERT_EQ(RunShell(std::string("cd '") + DROMB_BUILD_DIRECTORY + "' && '" + DROMB_CPACK + "' -G DEB -B " +
                         quotedRoot + "/out",
                     root / "cpack.log"),
            0)
      << ReadText(root / "cpack.log");
  const std::string deb = (root / "out" / ("dromb-demo_" + std::string(DROMB_PROJECT_VERSION) + "_amd64.deb")).string();
  ASSERT_TRUE(std::filesystem::exists(deb)) << ReadText(root / "cpack.log");

  ASSERT_EQ(RunShell("dpkg-deb --field '" + deb + "' Package Version Depends Section", root / "fields.txt"), 0);
  const std::string fields = ReadText(root / "fields.txt");
  EXPECT_NE(fields.find("Package: dromb-demo\n"), std::string::npos) << fields;
  EXPECT_NE(fields.find("libsdl2-2.0-0"), std::string::npos) << fields;
  EXPECT_NE(fields.find("libchafa0"), std::string::npos) << fields;
  EXPECT_NE(fields.find("libpng16-16"), std::string::npos) << fields;
  EXPECT_NE(fields.find("Section: games\n"), std::string::npos) << fields;

  // lintian exits non-zero when it finds an error; warnings are named in the log.
  const std::filesystem::path lintian = root / "lintian.log";
  // Its temporary files go into the test's directory: lintian leaves some behind.
  std::filesystem::create_directory(root / "tmp");
  EXPECT_EQ(RunShell("TMPDIR=" + quotedRoot + "/tmp lintian --tag-display-limit 0 '" + deb + "'", lintian), 0) << ReadText(lintian);
  EXPECT_EQ(ReadText(lintian).find("\nE: "), std::string::npos) << ReadText(lintian);

  ASSERT_EQ(RunShell("dpkg -x '" + deb + "' " + quotedRoot + "/root", root / "unpack.log"), 0)
      << ReadText(root / "unpack.log");
  EXPECT_TRUE(std::filesystem::is_regular_file(root / "root/usr/games/dromb-demo"));
  EXPECT_FALSE(std::filesystem::exists(root / "root/usr/bin")) << "a game's command is in /usr/games only";
  EXPECT_TRUE(std::filesystem::is_regular_file(root / "root/usr/share/man/man6/dromb-demo.6.gz"));
  const std::string entry = ReadText(root / "root/usr/share/applications/dromb-demo.desktop");
  EXPECT_NE(entry.find("\nCategories=Game;"), std::string::npos) << entry;
  const testing_support::BinaryRun run =
      testing_support::PlayMenuThrough(root / "root/usr/games/dromb-demo", root / "home");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(ReadText(root / "home/pictures/menu.png"), testing_support::BuildsOwnMenuSnapshot());
}

}  // namespace
