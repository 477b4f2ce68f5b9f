// Driver files: the shipped one loads; every kind of bad file gives its status, never a crash.
#include "platform/driver/driver_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "support/test_platform.h"
#include "support/unprivileged.h"

namespace platform {
namespace {

using testing_support::MakeTempDirectory;

// Checks driver loading at two levels: LoadDriverFile on real paths, for problems of the file
// itself, and ParseDriverText on strings in memory, for problems of the content. The fixture gives
// each file test its own temporary directory, removed afterwards with whatever the test left in
// it. The text tests need no disk: they run a table of variants, then thousands of random edits of
// one good text.
class DriverFileTest : public ::testing::Test {
 protected:
  void SetUp() override { directory_ = MakeTempDirectory(); }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  // Reuses one file name, so a second call replaces the first text. Binary mode keeps the byte
  // count exact, which the size limit test needs, and the temporary stream closes at the end of
  // its statement, so the file is complete before the path is returned.
  std::filesystem::path Write(const std::string& text) {
    const std::filesystem::path path = directory_ / "SVGA256.BGI";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::filesystem::path directory_;
};

TEST_F(DriverFileTest, TheShippedDriverOffersMode3WithSquarePixels) {
  const DriverLoad load = LoadDriverFile(DROMB_DRIVER_FILE, "SVGA256");
  ASSERT_EQ(load.status, GraphStatus::Ok);
  const DriverMode* mode = load.driver->FindMode(3);
  // Stops the test here if the mode is missing, since the lines below dereference the pointer.
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->width, 800);
  EXPECT_EQ(mode->height, 600);
  EXPECT_EQ(mode->colors, 256);
  EXPECT_EQ(load.driver->aspect.x, load.driver->aspect.y);
}

struct BadText {
  const char* what;
  std::string text;
  GraphStatus status;
  // GoogleTest finds this friend by argument lookup and prints the case's name instead of the raw
  // bytes of the struct.
  friend void PrintTo(const BadText& c, std::ostream* os) { *os << c.what; }
};

class DriverTexts : public ::testing::TestWithParam<BadText> {};

TEST_P(DriverTexts, GiveTheirStatus) {
  EXPECT_EQ(ParseDriverText(GetParam().text, "SVGA256").status, GetParam().status) << GetParam().what;
}

// Ends in a newline, so a case that appends to it starts a fresh line.
const std::string Good = "dromb-driver 1\nname SVGA256\nmode 3 800 600 256\naspect 1 1\n";

// The CRLF case has no aspect line and still loads, so that line is optional. The binary case
// passes its length explicitly because a plain literal would end at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Variants, DriverTexts,
    ::testing::Values(
        BadText{"good", Good, GraphStatus::Ok},
        BadText{"comments, blank lines and CRLF", "# c\r\n\r\ndromb-driver 1\r\nname SVGA256\r\nmode 3 800 600 256\r\n",
                GraphStatus::Ok},
        BadText{"empty", "", GraphStatus::InvalidDriver},
        BadText{"no magic line", "name SVGA256\nmode 3 800 600 256\n", GraphStatus::InvalidDriver},
        BadText{"other format version", "dromb-driver 2\nname SVGA256\nmode 3 800 600 256\n", GraphStatus::InvalidDriver},
        BadText{"another driver's file", "dromb-driver 1\nname VGA16\nmode 3 800 600 256\n", GraphStatus::InvalidDriver},
        BadText{"no modes", "dromb-driver 1\nname SVGA256\n", GraphStatus::InvalidDriver},
        BadText{"mode number out of range", "dromb-driver 1\nname SVGA256\nmode 99 800 600 256\n", GraphStatus::InvalidDriver},
        BadText{"mode twice", Good + "mode 3 800 600 256\n", GraphStatus::InvalidDriver},
        BadText{"number with junk", "dromb-driver 1\nname SVGA256\nmode 3 800x 600 256\n", GraphStatus::InvalidDriver},
        BadText{"overflowing number", "dromb-driver 1\nname SVGA256\nmode 3 99999999999999999999 600 256\n",
                GraphStatus::InvalidDriver},
        BadText{"zero aspect", "dromb-driver 1\nname SVGA256\nmode 3 800 600 256\naspect 0 1\n", GraphStatus::InvalidDriver},
        // The ellipse is exact for terms up to 10000, and only there.
        BadText{"largest aspects", "dromb-driver 1\nname SVGA256\nmode 3 800 600 256\naspect 10000 1\n", GraphStatus::Ok},
        BadText{"smallest aspects", "dromb-driver 1\nname SVGA256\nmode 3 800 600 256\naspect 1 10000\n", GraphStatus::Ok},
        BadText{"aspect past the range", "dromb-driver 1\nname SVGA256\nmode 3 800 600 256\naspect 10001 1\n",
                GraphStatus::InvalidDriver},
        BadText{"unknown key", Good + "colour 4\n", GraphStatus::InvalidDriver},
        BadText{"binary bytes", Good + std::string("\x00\xFF", 2), GraphStatus::InvalidDriver}));

TEST_F(DriverFileTest, FileProblemsGiveTheirStatus) {
  EXPECT_EQ(LoadDriverFile(directory_ / "SVGA256.BGI", "SVGA256").status, GraphStatus::FileNotFound);
  std::filesystem::create_directory(directory_ / "SVGA256.BGI");
  EXPECT_EQ(LoadDriverFile(directory_ / "SVGA256.BGI", "SVGA256").status, GraphStatus::IoError);
  // The directory must go first, or Write could not create a file under the same name.
  std::filesystem::remove(directory_ / "SVGA256.BGI");
  // One byte over the limit gives NoLoadMem, a status of its own rather than InvalidDriver.
  EXPECT_EQ(LoadDriverFile(Write(std::string(MaxDriverFileSize + 1, '#')), "SVGA256").status, GraphStatus::NoLoadMem);
  // Good is 58 bytes, and newlines pad it to exactly MaxDriverFileSize, so the limit itself is
  // still allowed.
  EXPECT_EQ(LoadDriverFile(Write(Good + std::string(MaxDriverFileSize - Good.size(), '\n')), "SVGA256").status,
            GraphStatus::Ok);
}

TEST_F(DriverFileTest, UnreadableFileIsAnIoError) {
  const std::filesystem::path path = Write(Good);
  // Replaces the whole mode, leaving no read permission for anyone, the owner included.
  std::filesystem::permissions(path, std::filesystem::perms::owner_write);
  std::filesystem::permissions(path.parent_path(), std::filesystem::perms::all);  // Only the file is closed.
  // Declared last so that the file and its permissions are set up beforehand; it lasts until the
  // test body ends, before TearDown removes the directory.
  testing_support::Unprivileged notRoot;  // Root reads files whatever their permissions.
  EXPECT_EQ(LoadDriverFile(path, "SVGA256").status, GraphStatus::IoError);
}

TEST(DriverFileGarbage, RandomBytesAndMutationsNeverCrashAndOnlySucceedWhenWellFormed) {
  // The fixed seed makes every run try the same texts, so a failure can be repeated.
  std::mt19937 random(2024);
  for (int round = 0; round < 3000; ++round) {
    std::string text = Good;
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits; ++e) {
      // The position may equal the text's size: an insertion then appends, while an erase or
      // overwrite has no byte there and does nothing.
      const std::size_t at = random() % (text.size() + 1);
      switch (random() % 3) {
        case 0: text.insert(at, 1, static_cast<char>(random() % 256)); break;
        case 1: if (at < text.size()) text.erase(at, 1); break;
        default: if (at < text.size()) text[at] = static_cast<char>(random() % 256); break;
      }
    }
    const DriverLoad load = ParseDriverText(text, "SVGA256");
    // An edit can leave the text valid, for example an added blank line at the end, so no fixed
    // status is expected, only that a driver is present exactly when the status is Ok.
    if (load.status == GraphStatus::Ok) {
      ASSERT_TRUE(load.driver.has_value());
      EXPECT_EQ(load.driver->name, "SVGA256");
    } else {
      EXPECT_FALSE(load.driver.has_value());
    }
  }
}

}  // namespace
}  // namespace platform
