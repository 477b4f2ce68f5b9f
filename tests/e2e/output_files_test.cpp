// The real binary's output files and messages when the world is hostile: closed standard
// streams, closed pipes, full disks, symbolic links and names of the files the run reads.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/demo_directory.h"
#include "support/gif_reader.h"
#include "support/png_reader.h"
#include "support/run_binary.h"

namespace {

using testing_support::Environment;

// How a descriptor of the run is set up.
enum class Stream {
  File,        // A file outside the run's directory, read back afterwards.
  Closed,      // Not open at all, as with 2>&-.
  BrokenPipe,  // A pipe whose reading end is already closed.
};

struct Launch {
  Environment environment;
  Stream out = Stream::File;
  Stream err = Stream::File;
  rlim_t fileSizeLimit = RLIM_INFINITY;  // As on a disk that fills up after so many bytes.
};

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class OutputFiles : public testing_support::DemoDirectoryTest {
 protected:
  void SetUp() override {
    DemoDirectoryTest::SetUp();
    streams_ = testing_support::MakeTempDirectory();
  }
  void TearDown() override {
    std::filesystem::remove_all(streams_);
    DemoDirectoryTest::TearDown();
  }

  Outcome Run(const Launch& launch) {
    std::vector<std::string> text = {"DROMB_VIDEO=headless", "DROMB_SEED=1"};
    for (const auto& [name, value] : launch.environment) text.push_back(name + "=" + value);
    std::vector<char*> environment;
    for (std::string& entry : text) environment.push_back(entry.data());
    environment.push_back(nullptr);
    const std::filesystem::path outPath = streams_ / "out", errPath = streams_ / "err";
    int broken[2];
    if (pipe(broken) != 0) return {};
    close(broken[0]);
    const pid_t pid = fork();
    if (pid == 0) {
      const auto place = [&](Stream stream, int descriptor, const std::filesystem::path& path) {
        if (stream == Stream::Closed) close(descriptor);
        if (stream == Stream::BrokenPipe) dup2(broken[1], descriptor);
        if (stream == Stream::File) dup2(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), descriptor);
      };
      dup2(open("/dev/null", O_RDONLY), 0);
      place(launch.out, 1, outPath);
      place(launch.err, 2, errPath);
      close(broken[1]);
      signal(SIGPIPE, SIG_DFL);  // As a shell starts it, whatever the test runner does.
      signal(SIGXFSZ, SIG_IGN);  // A write past the limit fails with EFBIG, as on a full disk.
      const struct rlimit limit = {launch.fileSizeLimit, launch.fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
      if (chdir(directory_.c_str()) != 0) _exit(127);
      char* argv[] = {const_cast<char*>("dromb-demo"), nullptr};
      execve(DROMB_DEMO_BINARY, argv, environment.data());
      _exit(127);
    }
    close(broken[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    Outcome outcome;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.out = ReadWhole(outPath);
    outcome.err = ReadWhole(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return outcome;
  }

  // Every file of the run's directory other than the driver file, with no temporary left behind.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
      const std::string name = entry.path().filename().string();
      if (name != "SVGA256.BGI") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  void ExpectDriverIntact() const {
    EXPECT_EQ(ReadWhole(directory_ / "SVGA256.BGI"), ReadWhole(DROMB_DRIVER_FILE));
  }

  std::filesystem::path streams_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// With a standard stream closed, the trace or the recording would take its descriptor, and the
// program's own messages would land in the file.
TEST_F(OutputFiles, ClosedStandardStreamsNeverReceiveOutputFiles) {
  struct Case {
    const char* name;
    Stream out, err;
    const char* script;
    int exitCode;
  };
  for (const Case& c : {Case{"2>&-, used-up script", Stream::File, Stream::Closed, "d", 2},
                        Case{">&-, break", Stream::Closed, Stream::File, "wait <Ctrl-Break>", 255},
                        Case{">&- 2>&-, used-up script", Stream::Closed, Stream::Closed, "a", 2}}) {
    SCOPED_TRACE(c.name);
    const Outcome outcome =
        Run({{{"DROMB_SCRIPT", c.script}, {"DROMB_TRACE", "calls.txt"}, {"DROMB_RECORD", "run.gif"}}, c.out, c.err});
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    const std::vector<std::string> trace = Lines(ReadWhole(directory_ / "calls.txt"));
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front(), "InstallUserDriver \"SVGA256\" -> 1");
    for (const std::string& line : trace) {
      ASSERT_EQ(line.find("dromb-demo"), std::string::npos) << line;
      ASSERT_EQ(line.find("^C"), std::string::npos) << line;
    }
    EXPECT_NO_THROW(testing_support::ReadAnimatedGif(directory_ / "run.gif"));
    std::filesystem::remove(directory_ / "calls.txt");
    std::filesystem::remove(directory_ / "run.gif");
  }
}

// A message that cannot be written, because whoever read our output has gone, changes nothing:
// the documented code, and the trace complete to its last line.
TEST_F(OutputFiles, AClosedPipeNeverChangesTheExitCode) {
  struct Case {
    const char* name;
    Environment environment;
    Stream out, err;
    int exitCode;
  };
  for (const Case& c : {Case{"^C to a closed pipe", {{"DROMB_SCRIPT", "wait <Ctrl-Break>"}}, Stream::BrokenPipe, Stream::File, 255},
                        Case{"bad setting", {{"DROMB_SPEED", "warp"}}, Stream::File, Stream::BrokenPipe, 2},
                        Case{"used-up script", {{"DROMB_SCRIPT", "d"}}, Stream::File, Stream::BrokenPipe, 2}}) {
    SCOPED_TRACE(c.name);
    Environment environment = c.environment;
    environment["DROMB_TRACE"] = "calls.txt";
    const Outcome outcome = Run({environment, c.out, c.err});
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    if (c.exitCode != 2 || c.name[0] == 'u') {
      const std::string trace = ReadWhole(directory_ / "calls.txt");
      ASSERT_FALSE(trace.empty());
      EXPECT_EQ(trace.back(), '\n');
      EXPECT_EQ(Lines(trace).back(), "ReadKey");  // The read that ended the program.
    }
    std::filesystem::remove(directory_ / "calls.txt");
  }
}

// A trace that cannot be written ends the run at once with one line naming the OS's reason.
TEST_F(OutputFiles, TraceWriteErrorsEndTheRunWithCode2) {
  const Outcome full = Run({{{"DROMB_SCRIPT", "a wait x d a +3000 q q"}, {"DROMB_TRACE", "/dev/full"}}});
  EXPECT_EQ(full.exitCode, 2);
  EXPECT_EQ(full.err, "dromb-demo: DROMB_TRACE: cannot write trace file '/dev/full': No space left on device\n");
  const Outcome missing = Run({{{"DROMB_SCRIPT", "q"}, {"DROMB_TRACE", "no/such/dir/calls.txt"}}});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.err,
            "dromb-demo: DROMB_TRACE: cannot write trace file 'no/such/dir/calls.txt': No such file or directory\n");
}

// On a disk that fills up, no truncated file is left under the name, nor any temporary beside it.
TEST_F(OutputFiles, FailedWritesLeaveNoPartialFiles) {
  struct Case {
    const char* name;
    Environment environment;
    const char* message;
  };
  for (const Case& c :
       {Case{"snapshot", {{"DROMB_SCRIPT", "a wait shot:intro.png x q"}}, "dromb-demo: cannot write snapshot 'intro.png': File too large\n"},
        Case{"recording", {{"DROMB_SCRIPT", "a wait x q"}, {"DROMB_RECORD", "run.gif"}}, "dromb-demo: DROMB_RECORD: cannot record 'run.gif': File too large\n"},
        Case{"trace", {{"DROMB_SCRIPT", "a wait x d a +3000 q q"}, {"DROMB_TRACE", "calls.txt"}}, "dromb-demo: DROMB_TRACE: cannot write trace file 'calls.txt': File too large\n"}}) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = Run({c.environment, Stream::File, Stream::File, 2000});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.err, c.message);
    EXPECT_EQ(Files(), std::vector<std::string>{});
  }
}

// The final name is replaced, never followed; the files the run reads are never written.
TEST_F(OutputFiles, SymbolicLinksAreReplacedAndInputsAreNeverOverwritten) {
  std::ofstream(directory_ / "target.txt") << "keep";
  std::filesystem::create_symlink("target.txt", directory_ / "link.png");
  const Outcome linked = Run({{{"DROMB_SCRIPT", "shot:link.png q"}}});
  EXPECT_EQ(linked.exitCode, 0) << linked.err;
  EXPECT_EQ(ReadWhole(directory_ / "target.txt"), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink(directory_ / "link.png"));
  EXPECT_EQ(testing_support::ReadIndexedPng(directory_ / "link.png").pixels.size(), 800u * 600u);

  std::ofstream(directory_ / "keys.gif") << "shot:keys.gif q";
  struct Case {
    const char* name;
    Environment environment;
    const char* message;
  };
  for (const Case& c :
       {Case{"snapshot over the driver", {{"DROMB_SCRIPT", "shot:SVGA256.BGI q"}},
             "dromb-demo: cannot write snapshot 'SVGA256.BGI': the run reads from that file\n"},
        Case{"trace over the driver", {{"DROMB_SCRIPT", "q"}, {"DROMB_TRACE", "SVGA256.BGI"}},
             "dromb-demo: DROMB_TRACE: cannot write trace file 'SVGA256.BGI': the run reads from that file\n"},
        Case{"snapshot over the script", {{"DROMB_SCRIPT", "@keys.gif"}},
             "dromb-demo: cannot write snapshot 'keys.gif': the run reads from that file\n"},
        Case{"recording over the script", {{"DROMB_SCRIPT", "@keys.gif"}, {"DROMB_RECORD", "keys.gif"}},
             "dromb-demo: DROMB_RECORD: cannot record 'keys.gif': the run reads from that file\n"}}) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = Run({c.environment});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.err, c.message);
    ExpectDriverIntact();
    EXPECT_EQ(ReadWhole(directory_ / "keys.gif"), "shot:keys.gif q");
  }
}

}  // namespace
