// The Windows files: replaced whole through MoveFileExW, refused where the run reads, written to
// where they are devices, and named with any character a user's directory holds.
#include <gtest/gtest.h>
#include <windows.h>  // Required for: CreateHardLinkW()

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/files/bounded_file.h"
#include "platform/files/new_file.h"
#include "platform/files/output_file.h"
#include "platform/files/path_text.h"
#include "platform/raster/palette.h"
#include "platform/raster/surface.h"
#include "platform/snapshot/png_file.h"
#include "platform/snapshot/screenshot_name.h"
#include "platform/text/quote_value.h"
#include "support/png_reader.h"
#include "support/test_platform.h"

namespace platform {
namespace {

// Latin, Cyrillic, CJK and a character beyond the Basic Multilingual Plane (a UTF-16 pair).
constexpr const char* UnicodeDirectory = "\xC3\x9Cn\xC3\xAF \xD0\xBA\xD0\xB0\xD1\x82\xD0\xB0\xD0\xBB\xD0\xBE\xD0\xB3 "
                                         "\xE7\x9B\xAE\xE5\xBD\x95 \xF0\x9F\x8E\x9E";
// All three characters outside ASCII lie within the Basic Multilingual Plane, so a file name is
// tried in UTF-16 without a pair, while the directory name supplies one.
constexpr const char* UnicodeName = "shot \xC3\x9F \xE6\x97\xA5\xE6\x9C\xAC.png";

// Gives each test a fresh temporary directory with a Unicode-named subdirectory in it. The files
// the tests make go into that subdirectory, so even a plain name such as run.gif is reached
// through a path that needs wide characters.
class WindowsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = testing_support::MakeTempDirectory();
    // The conversion must be explicit: a path built straight from char bytes may be read in the
    // active code page on Windows, which would give another name.
    directory_ = base_ / PathFromUtf8(UnicodeDirectory);
    std::filesystem::create_directory(directory_);
  }
  // Removing the base takes the Unicode subdirectory with it, after a failed assertion too.
  // Windows may refuse to delete a file that is still open, so streams and OutputFile objects must
  // be gone when the test body ends.
  void TearDown() override { std::filesystem::remove_all(base_); }

  // Returns bare names in whatever order the system lists them, so comparing the result with a
  // fixed vector is reliable for no entry or one entry only.
  std::vector<std::filesystem::path> Entries() const {
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(directory_)) entries.push_back(entry.path().filename());
    return entries;
  }

  // Binary mode lets a stray carriage return show up in the comparison. A file that can't be
  // opened reads as an empty string, so a match with non-empty text also proves that the file
  // exists.
  static std::string Content(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path base_;
  std::filesystem::path directory_;
};

TEST_F(WindowsFiles, AnExistingFileIsReplacedWholeAndNoTemporaryFileStays) {
  const std::filesystem::path path = directory_ / PathFromUtf8(UnicodeName);
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before Create sees it. The old text has 36 characters and the new one 4, so writing over it
  // without truncation would leave a visible tail.
  std::ofstream(path, std::ios::binary) << "the old content, longer than the new";
  std::string error;
  std::unique_ptr<OutputFile> file = OutputFile::Create(path, "cannot write", error);
  ASSERT_TRUE(file) << error;
  std::fputs("new\n", file->Stream());
  EXPECT_EQ(Content(path), "the old content, longer than the new");  // Untouched until the commit.
  ASSERT_TRUE(file->Commit(error)) << error;
  EXPECT_EQ(Content(path), "new\n");  // Binary: no carriage return added.
  // A temporary file left beside the target would show as a second entry.
  EXPECT_EQ(Entries(), std::vector<std::filesystem::path>{PathFromUtf8(UnicodeName)});
}

TEST_F(WindowsFiles, WithoutACommitTheFinalNameKeepsItsOldContentAndNothingElseAppears) {
  const std::filesystem::path path = directory_ / "run.gif";
  std::ofstream(path, std::ios::binary) << "earlier";
  {
    // The inner scope destroys the OutputFile with no commit. The checks have to come after it,
    // because the destructor's clean-up is part of what they test.
    std::string error;
    std::unique_ptr<OutputFile> file = OutputFile::Create(path, "cannot record", error);
    ASSERT_TRUE(file) << error;
    std::fputs("half a recording", file->Stream());
  }
  EXPECT_EQ(Content(path), "earlier");
  EXPECT_EQ(Entries(), std::vector<std::filesystem::path>{"run.gif"});
}

TEST_F(WindowsFiles, AFileTheRunReadsFromIsNeverAFinalNameNorIsAHardLinkToIt) {
  const std::filesystem::path driver = directory_ / "SVGA256.BGI";
  std::ofstream(driver, std::ios::binary) << "driver";
  // Only the driver's own name is registered, and before the link exists. The link must therefore
  // be recognised as the same file, not by comparing paths.
  OutputFile::Protect(driver);
  const std::filesystem::path link = directory_ / "link.png";
  // The new name comes first and the existing file second. A hard link can't cross volumes, which
  // is why both names are in one directory.
  ASSERT_TRUE(CreateHardLinkW(link.c_str(), driver.c_str(), nullptr));
  for (const std::filesystem::path& path : {driver, link}) {
    std::string error;
    EXPECT_FALSE(OutputFile::Create(path, "cannot write snapshot", error));
    EXPECT_EQ(error, "cannot write snapshot " + QuoteValue(PathText(path)) + ": the run reads from that file");
  }
  // A refusal has to come before the target is opened for writing, or the driver would already be
  // cut to nothing.
  EXPECT_EQ(Content(driver), "driver");
}

TEST_F(WindowsFiles, ADirectoryOrAMissingOneFailsWithTheSystemsReasonInOneLine) {
  struct Case {
    std::filesystem::path path;
    const char* reason;
  };
  // The first path exists but can't be replaced by a file; in the second, the parent directory is
  // what is absent.
  for (const Case& c : {Case{directory_, "Is a directory"},
                        Case{directory_ / "missing" / "shot.png", "No such file or directory"}}) {
    std::string error;
    EXPECT_FALSE(OutputFile::Create(c.path, "cannot write snapshot", error)) << c.path;
    EXPECT_EQ(error, "cannot write snapshot " + QuoteValue(PathText(c.path)) + ": " + c.reason);
  }
  // The empty listing shows that the failed calls left no temporary file and that Create did not
  // make the absent parent directory.
  EXPECT_EQ(Entries(), std::vector<std::filesystem::path>{});
}

// NUL is Windows' /dev/null: renaming onto it would fail, writing to it succeeds.
TEST_F(WindowsFiles, ADeviceIsWrittenToDirectly) {
  std::string error;
  // The name is relative and bare, so the fixture's directory plays no part. Commit still has to
  // be called and has to report success, just as for an ordinary file.
  std::unique_ptr<OutputFile> file = OutputFile::Create("NUL", "DROMB_TRACE: cannot write trace file", error);
  ASSERT_TRUE(file) << error;
  std::fputs("InitGraph\n", file->Stream());
  EXPECT_TRUE(file->Commit(error)) << error;
}

TEST_F(WindowsFiles, ASnapshotWithAUnicodeNameReadsBackAsWritten) {
  Surface screen;
  screen.Fill(0);
  // This is the last pixel of the 800 by 600 surface: 599 * 800 + 799 = 479999, the final index of
  // 480000. A lost row or column, or swapped axes, would move the mark away from the back of the
  // decoded pixels.
  screen.Set(799, 599, 201);
  const std::filesystem::path path = directory_ / PathFromUtf8(UnicodeName);
  WriteIndexedPng(path, screen, DefaultPalette());
  const testing_support::IndexedImage image = testing_support::ReadIndexedPng(path);
  ASSERT_EQ(image.pixels.size(), 800u * 600u);
  EXPECT_EQ(image.pixels.back(), 201);
  EXPECT_EQ(image.pixels.front(), 0);
}

TEST_F(WindowsFiles, AScriptFileWithAUnicodeNameIsReadByItsUtf8Name) {
  std::ofstream(directory_ / PathFromUtf8(UnicodeName), std::ios::binary) << "a wait q";
  std::string why;
  // The reader takes the name as text, so PathText has to undo PathFromUtf8 exactly. The content
  // is 8 bytes long, well under the limit of 100.
  const std::optional<std::string> text = ReadBoundedFile(PathText(directory_ / PathFromUtf8(UnicodeName)), 100, why);
  ASSERT_TRUE(text) << why;
  EXPECT_EQ(*text, "a wait q");
  EXPECT_FALSE(ReadBoundedFile(PathText(directory_), 100, why));
  EXPECT_EQ(why, "it is a directory");
  EXPECT_FALSE(ReadBoundedFile(PathText(directory_ / "none.txt"), 100, why));
  EXPECT_EQ(why, "No such file or directory");
}

TEST_F(WindowsFiles, ScreenshotNumbersSkipTakenNamesInAUnicodeDirectory) {
  std::ofstream(directory_ / "dromb-0001.png") << "earlier";
  std::string error;
  // Reserving a name creates the file. That is how the second call knows to go on to 0003, and why
  // CreateNewFile below finds 0002 taken.
  const std::optional<std::filesystem::path> second = ReserveScreenshotPath(directory_, error);
  const std::optional<std::filesystem::path> third = ReserveScreenshotPath(directory_, error);
  ASSERT_TRUE(second && third) << error;
  EXPECT_EQ(*second, directory_ / "dromb-0002.png");
  EXPECT_EQ(*third, directory_ / "dromb-0003.png");
  EXPECT_EQ(Content(directory_ / "dromb-0001.png"), "earlier");
  EXPECT_EQ(CreateNewFile(directory_ / "dromb-0002.png"), EEXIST);
  // The result is an errno value, and the two failures must stay distinct: EEXIST means that
  // another number may work, ENOENT that no number will in this directory.
  EXPECT_EQ(CreateNewFile(directory_ / "missing" / "dromb-0001.png"), ENOENT);
}

}  // namespace
}  // namespace platform
