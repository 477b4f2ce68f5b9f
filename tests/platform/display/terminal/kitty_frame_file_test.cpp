// The frame file: made private in a directory kept in memory, named by the query kitty is asked,
// with page-aligned slots whose bytes are what kitty reads, and gone when the run ends, on a crash
// signal too.
#include "platform/display/terminal/kitty_frame_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/base64_decode.h"
#include "support/test_platform.h"

namespace {

using testing_support::Base64Decode;
using platform::KittyFrameFile;

class KittyFrameFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char* none[] = {nullptr};
    if (!KittyFrameFile::Create(none)) GTEST_SKIP() << "no /dev/shm in memory on this machine";
  }
};

TEST_F(KittyFrameFiles, MadePrivateInMemoryAndNamedByTheQuery) {
  // A runtime directory on a disk is passed over; one in memory is taken.
  const std::filesystem::path inMemory = "/dev/shm/dromb-test-" + std::to_string(getpid());
  std::filesystem::create_directory(inMemory);
  struct Case {
    std::string runtimeDirectory;
    std::string expectedDirectory;
  };
  const std::filesystem::path onDisk = testing_support::MakeTempDirectory();
  const Case cases[] = {{"", "/dev/shm"},
                        {onDisk.string(), "/dev/shm"},
                        {"relative/dir", "/dev/shm"},
                        {inMemory.string(), inMemory.string()}};
  for (const Case& c : cases) {
    std::string variable = "XDG_RUNTIME_DIR=" + c.runtimeDirectory;
    char* environment[] = {variable.data(), nullptr};
    std::unique_ptr<KittyFrameFile> file = KittyFrameFile::Create(environment);
    ASSERT_TRUE(file) << c.runtimeDirectory;
    const std::filesystem::path path = file->Path();
    EXPECT_EQ(path.parent_path().string(), c.expectedDirectory) << c.runtimeDirectory;
    EXPECT_TRUE(path.filename().string().starts_with("dromb-demo-" + std::to_string(getpid()) + "-")) << path;
    struct stat status {};
    ASSERT_EQ(lstat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "the picture is its owner's alone";
    EXPECT_EQ(status.st_size, 3) << "one pixel, for the query to read";
    // The query: one pixel of this file, answered by its own id.
    const std::string& query = file->Query();
    ASSERT_TRUE(query.starts_with("\x1b_G") && query.ends_with("\x1b\\")) << query;
    const std::string body = query.substr(3, query.size() - 5);
    EXPECT_EQ(body.substr(0, body.find(';')), "i=32,s=1,v=1,a=q,t=f,f=24,S=3");
    EXPECT_EQ(Base64Decode(body.substr(body.find(';') + 1)), path.string());
    EXPECT_EQ(Base64Decode(file->EncodedPath()), path.string());
    file.reset();
    EXPECT_FALSE(std::filesystem::exists(path)) << "removed with its owner";
  }
  std::filesystem::remove_all(inMemory);
  std::filesystem::remove_all(onDisk);
}

TEST_F(KittyFrameFiles, SlotsArePageAlignedAndHoldWhatIsWritten) {
  char* none[] = {nullptr};
  std::unique_ptr<KittyFrameFile> file = KittyFrameFile::Create(none);
  ASSERT_TRUE(file->Reserve(10'000));
  EXPECT_EQ(file->Offset(0), 0u);
  EXPECT_EQ(file->Offset(1) % 4096, 0u);
  EXPECT_GE(file->Offset(1), 10'000u);
  std::memset(file->Slot(0), 'a', 10'000);
  std::memset(file->Slot(1), 'b', 10'000);
  // Larger frames move the slots; what kitty reads at an offset is what was written there.
  ASSERT_TRUE(file->Reserve(100'000));
  EXPECT_GE(file->Offset(1), 100'000u);
  std::memset(file->Slot(1), 'c', 100'000);
  std::ifstream in(file->Path(), std::ios::binary);
  in.seekg(static_cast<std::streamoff>(file->Offset(1)));
  std::string read(100'000, '\0');
  in.read(read.data(), static_cast<std::streamsize>(read.size()));
  EXPECT_EQ(read, std::string(100'000, 'c'));
  EXPECT_TRUE(file->Reserve(50'000)) << "a smaller frame fits the slots there are";
  EXPECT_GE(file->Offset(1), 100'000u);
}

// A crash cannot run destructors: the crash handler removes the file before the signal takes its
// course. SIGILL because a sanitizer leaves its default course alone, where it would report a
// SIGSEGV itself and end the process its own way.
TEST_F(KittyFrameFiles, ACrashSignalRemovesIt) {
  int names[2];
  ASSERT_EQ(pipe(names), 0);
  const pid_t child = fork();
  if (child == 0) {
    char* none[] = {nullptr};
    std::unique_ptr<KittyFrameFile> file = KittyFrameFile::Create(none);
    const std::string path = file ? file->Path() : "";
    (void)!write(names[1], path.c_str(), path.size() + 1);
    raise(SIGILL);
    _exit(0);
  }
  close(names[1]);
  char path[256] = {};
  ASSERT_GT(read(names[0], path, sizeof path - 1), 1);
  close(names[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGILL) << "the crash takes its course";
  EXPECT_FALSE(std::filesystem::exists(path)) << path;
}

}  // namespace
