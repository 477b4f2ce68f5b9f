// Screenshot names take the first free number and never reuse a name, however the directory looks.
#include "platform/snapshot/screenshot_name.h"

#include <gtest/gtest.h>
#include <sys/stat.h>  // Required for: chmod()
#include <unistd.h>  // Required for: read()

#include <fstream>
#include <vector>

#include "support/test_platform.h"
#include "support/unprivileged.h"

namespace platform {
namespace {

// Calls ReserveScreenshotPath on prepared directories and checks the name it picks, the empty file
// it leaves there and the message when it cannot create one. The parameterised cases each start
// from a list of existing files; the separate tests cover the step past 9999, repeated calls and
// directories that cannot be used. Creating the file is what claims the number, so a later call in
// the same directory moves on to another.
struct NameCase {
  const char* what;
  std::vector<std::string> existing;
  std::string expected;
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }
};

class ScreenshotNames : public ::testing::TestWithParam<NameCase> {
 protected:
  void SetUp() override { directory_ = testing_support::MakeTempDirectory(); }
  void TearDown() override { std::filesystem::remove_all(directory_); }
  std::filesystem::path directory_;
};

TEST_P(ScreenshotNames, TakeTheFirstFreeNumberAndCreateTheFile) {
  // Each stream closes at the end of its statement, so the files are complete before the call. The
  // word in them is a mark that would be lost if one were truncated or replaced.
  for (const std::string& name : GetParam().existing) std::ofstream(directory_ / name) << "earlier";
  std::string error;
  const std::optional<std::filesystem::path> path = ReserveScreenshotPath(directory_, error);
  ASSERT_TRUE(path) << error;
  EXPECT_EQ(*path, directory_ / GetParam().expected);
  EXPECT_TRUE(std::filesystem::is_regular_file(*path));
  // The name is handed out together with an empty file that holds its place.
  EXPECT_EQ(std::filesystem::file_size(*path), 0u);
  for (const std::string& name : GetParam().existing) {  // Nothing earlier was touched.
    std::ifstream file(directory_ / name);
    std::string text;
    file >> text;
    EXPECT_EQ(text, "earlier") << name;
  }
}

// With 0001 and 0003 present the answer is 0002: the lowest free number wins, not the one after
// the highest. "dromb-1.png" does not block number 1, because only the padded name with the same
// ending counts as taken.
INSTANTIATE_TEST_SUITE_P(
    Directories, ScreenshotNames,
    ::testing::Values(
        NameCase{"empty", {}, "dromb-0001.png"},
        NameCase{"a run of earlier ones", {"dromb-0001.png", "dromb-0002.png"}, "dromb-0003.png"},
        NameCase{"a gap", {"dromb-0001.png", "dromb-0003.png"}, "dromb-0002.png"},
        NameCase{"the first missing", {"dromb-0002.png", "dromb-0003.png"}, "dromb-0001.png"},
        NameCase{"other names do not count", {"dromb-1.png", "dromb-0001.gif", "other-0001.png"}, "dromb-0001.png"}));

TEST(ScreenshotName, FiveDigitsFollowTheFourDigitNames) {
  const std::filesystem::path directory = testing_support::MakeTempDirectory();
  for (int number = 1; number <= 9999; ++number) {
    char name[32];
    // The width of four is a minimum, so 9999 is the last number that fits it and 10000 simply
    // takes a fifth digit.
    std::snprintf(name, sizeof name, "dromb-%04d.png", number);
    std::ofstream(directory / name);
  }
  std::string error;
  const std::optional<std::filesystem::path> path = ReserveScreenshotPath(directory, error);
  // Removed before the assertions, since a failing ASSERT returns at once and would leave 9999
  // files behind. The checks below need only the path, not the file.
  std::filesystem::remove_all(directory);
  ASSERT_TRUE(path) << error;
  EXPECT_EQ(path->filename(), "dromb-10000.png");
}

TEST(ScreenshotName, CallsInARowNeverGetTheSameName) {
  const std::filesystem::path directory = testing_support::MakeTempDirectory();
  std::string error;
  const auto first = ReserveScreenshotPath(directory, error);
  // Nothing is written between the two calls; the empty file left by the first is enough to make
  // the second take 0002.
  const auto second = ReserveScreenshotPath(directory, error);
  std::filesystem::remove_all(directory);
  ASSERT_TRUE(first && second) << error;
  EXPECT_EQ(first->filename(), "dromb-0001.png");
  EXPECT_EQ(second->filename(), "dromb-0002.png");
}

// Root writes anywhere whatever the mode bits say, so a root run gives up its rights for the call.
using testing_support::Unprivileged;

TEST(ScreenshotName, AnUnusableDirectoryIsAOneLineError) {
  const std::filesystem::path directory = testing_support::MakeTempDirectory();
  std::ofstream(directory / "file");
  const std::filesystem::path readOnly = directory / "read-only";
  std::filesystem::create_directory(readOnly);
  ASSERT_EQ(chmod(readOnly.c_str(), 0555), 0);
  // An account without special rights must be able to enter this directory. Otherwise the lookups
  // inside it would also end in "Permission denied" and hide the other two reasons.
  ASSERT_EQ(chmod(directory.c_str(), 0755), 0);
  struct Case {
    std::filesystem::path where;
    const char* reason;
  };
  const Case cases[] = {
      {directory / "missing", "No such file or directory"},
      {directory / "file", "Not a directory"},
      {readOnly, "Permission denied"},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<std::filesystem::path> path;
    {
      Unprivileged unprivileged;
      path = ReserveScreenshotPath(c.where, error);
    }
    EXPECT_FALSE(path) << c.where;
    EXPECT_EQ(error, "cannot save a screenshot in '" + c.where.string() + "': " + c.reason);
  }
  // The read-only directory can go because it is empty, and removing it takes write permission on
  // its parent, not on itself.
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace platform
