// The real binary's output files and messages when the world is hostile: closed standard
// streams, closed pipes, full disks, symbolic links and names of the files the run reads.
#include <fcntl.h>  // Required for: open(), fcntl(), O_RDONLY, O_WRONLY
#include <grp.h>    // Required for: setgroups()
#include <sched.h>  // Required for: unshare()
#include <signal.h>  // Required for: kill(), signal(), SIGTERM
#include <sys/ioctl.h>  // Required for: ioctl(), FIONREAD
#include <sys/mount.h>  // Required for: mount()
#include <sys/resource.h>  // Required for: setrlimit(), rlimit, RLIMIT_*
#include <sys/stat.h>  // Required for: mkfifo()
#include <sys/wait.h>  // Required for: waitpid(), wait(), WEXITSTATUS, WIFEXITED
#include <unistd.h>  // Required for: fork(), execve(), _exit(), pipe()

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/demo_directory.h"
#include "support/gif_reader.h"
#include "support/png_reader.h"
#include "support/run_binary.h"

namespace {

using testing_support::Environment;

// How a descriptor of the run is set up.
enum class Stream {
  File,          // A file outside the run's directory, read back afterwards.
  AppendedFile,  // The same, holding a line already and opened to append, as with >>.
  Closed,        // Not open at all, as with 2>&-.
  BrokenPipe,    // A pipe whose reading end is already closed.
};

constexpr std::string_view EarlierLine = "an earlier line\n";

struct Launch {
  Environment environment;
  Stream out = Stream::File;
  Stream err = Stream::File;
  rlim_t fileSizeLimit = RLIM_INFINITY;  // As on a disk that fills up after so many bytes.
  bool (*prepare)() = nullptr;           // Runs in the child just before the demo starts.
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
        if (stream == Stream::AppendedFile) {
          const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
          if (write(file, EarlierLine.data(), EarlierLine.size()) != static_cast<ssize_t>(EarlierLine.size())) _exit(126);
          close(file);
          dup2(open(path.c_str(), O_WRONLY | O_APPEND), descriptor);
        }
      };
      dup2(open("/dev/null", O_RDONLY), 0);
      place(launch.out, 1, outPath);
      place(launch.err, 2, errPath);
      close(broken[1]);
      // As a shell starts it, whatever the test runner does: a write to a closed pipe or past the
      // file-size limit would end it.
      signal(SIGPIPE, SIG_DFL);
      signal(SIGXFSZ, SIG_DFL);
      const struct rlimit limit = {launch.fileSizeLimit, launch.fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
      if (chdir(directory_.c_str()) != 0) _exit(127);
      if (launch.prepare && !launch.prepare()) _exit(126);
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

// On a disk that fills up, or past the file-size limit (ulimit -f, whose signal would kill the
// program mid-write), one line and code 2, and no truncated file is left under the name, nor any
// temporary beside it.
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

// Run as a user, as most people run it: root would be let write anywhere.
bool AsAUser() {
  if (geteuid() != 0) return true;
  const gid_t group = 65534;
  return setgroups(1, &group) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
}

// Root, with a /dev of its own: a private mount namespace with a tmpfs over /dev that holds only
// the link /dev/stdout -> /proc/self/fd/1, so that the system's /dev is never touched. Nothing is
// mounted unless every mount of this namespace is made private first.
bool AsRootWithADevOfItsOwn() {
  return geteuid() == 0 && unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("none", "/dev", "tmpfs", 0, "mode=0755") == 0 && symlink("/proc/self/fd/1", "/dev/stdout") == 0;
}

// A name for one of the program's descriptors reaches whatever the shell put there: /dev/stdout
// redirected to a file gets the whole trace, after what the file held when opened to append, and
// neither the name nor anything beside it is replaced.
TEST_F(OutputFiles, DeviceNamesAreWrittenToDirectly) {
  const Outcome reference = Run({{{"DROMB_SCRIPT", "a wait x q"}, {"DROMB_TRACE", "calls.txt"}}});
  ASSERT_EQ(reference.exitCode, 0) << reference.err;
  const std::string trace = ReadWhole(directory_ / "calls.txt");
  ASSERT_GT(Lines(trace).size(), 100u);
  std::filesystem::remove(directory_ / "calls.txt");
  const Outcome shot = Run({{{"DROMB_SCRIPT", "a wait shot:intro.png x q"}}});
  ASSERT_EQ(shot.exitCode, 0) << shot.err;
  const std::string png = ReadWhole(directory_ / "intro.png");
  std::filesystem::remove(directory_ / "intro.png");

  std::filesystem::create_symlink("/proc/self/fd/1", directory_ / "out");
  std::filesystem::permissions(directory_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                               std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);
  struct Case {
    const char* name;
    const char* script;
    const char* trace;  // Null: none.
    Stream out;
    bool (*prepare)();
    std::string expected;
  };
  for (const Case& c :
       {Case{"a link of one's own to /proc/self/fd/1", "a wait x q", "out", Stream::File, nullptr, trace},
        Case{"/dev/stdout, as a user", "a wait x q", "/dev/stdout", Stream::File, AsAUser, trace},
        Case{"/dev/stdout, appended to", "a wait x q", "/dev/stdout", Stream::AppendedFile, nullptr,
             std::string(EarlierLine) + trace},
        Case{"/dev/fd/1", "a wait x q", "/dev/fd/1", Stream::File, nullptr, trace},
        Case{"a snapshot to /dev/stdout", "a wait shot:/dev/stdout x q", nullptr, Stream::File, nullptr, png}}) {
    SCOPED_TRACE(c.name);
    Launch launch;
    launch.environment["DROMB_SCRIPT"] = c.script;
    if (c.trace) launch.environment["DROMB_TRACE"] = c.trace;
    launch.out = c.out;
    launch.prepare = c.prepare;
    const Outcome outcome = Run(launch);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_TRUE(outcome.out == c.expected) << outcome.out.size() << " bytes instead of " << c.expected.size();
    EXPECT_TRUE(std::filesystem::is_symlink(directory_ / "out"));
    EXPECT_EQ(Files(), std::vector<std::string>{"out"});
  }
}

// Root replaced the system's /dev/stdout link with a regular file once, breaking it for every
// process: the name is written through, and /dev keeps its link.
TEST_F(OutputFiles, DevStdoutStaysALinkWhenRootWritesToIt) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, for a /dev of its own";
  const Outcome reference = Run({{{"DROMB_SCRIPT", "a wait x q"}, {"DROMB_TRACE", "calls.txt"}}});
  ASSERT_EQ(reference.exitCode, 0) << reference.err;
  const std::string trace = ReadWhole(directory_ / "calls.txt");
  Launch launch;
  launch.environment = {{"DROMB_SCRIPT", "a wait x q"}, {"DROMB_TRACE", "/dev/stdout"}};
  launch.prepare = AsRootWithADevOfItsOwn;
  const Outcome outcome = Run(launch);
  if (outcome.exitCode == 126) GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_TRUE(outcome.out == trace) << outcome.out.size() << " bytes instead of " << trace.size();
}

// Bytes waiting in the pipe, once it holds all it can.
bool WaitUntilFull(int readEnd) {
  const int capacity = fcntl(readEnd, F_GETPIPE_SZ);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int waiting = 0;
  while (std::chrono::steady_clock::now() < giveUp) {
    if (ioctl(readEnd, FIONREAD, &waiting) == 0 && waiting >= capacity) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The process has its handlers in place for SIGTERM: a signal now is the program's to act on.
bool WaitUntilCatching(pid_t pid, int signal) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < giveUp) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("SigCgt:") && ((std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1)) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::string ReadToEnd(int descriptor) {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count <= 0) return count == 0 ? bytes : bytes + "<read failed>";
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

// A pipe given as the trace or the recording whose reader takes nothing holds the program in its
// write, but a signal to end still ends it at once, with code 255: the pipe closed where it got,
// holding the beginning of what a whole run writes. A pipe that has no reader at all yet holds
// the program before it starts, and a signal ends that wait the same way.
TEST_F(OutputFiles, AStalledPipeGivesWayToASignal) {
  struct Case {
    const char* name;
    const char* setting;
    const char* file;
    bool reader;
  };
  for (const Case& c : {Case{"recording", "DROMB_RECORD", "run.gif", true},
                        Case{"trace", "DROMB_TRACE", "calls.txt", true},
                        Case{"recording without a reader", "DROMB_RECORD", "run.gif", false},
                        Case{"trace without a reader", "DROMB_TRACE", "calls.txt", false}}) {
    SCOPED_TRACE(c.name);
    const Outcome reference = Run({{{"DROMB_SCRIPT", "d d +3000 q q q"}, {c.setting, c.file}}});
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const std::string whole = ReadWhole(directory_ / c.file);
    ASSERT_GT(whole.size(), 256u * 1024u);
    std::filesystem::remove(directory_ / c.file);

    ASSERT_EQ(mkfifo((directory_ / c.file).c_str(), 0644), 0);
    const int readEnd = c.reader ? open((directory_ / c.file).c_str(), O_RDONLY | O_NONBLOCK) : -1;
    testing_support::DemoProcess demo(
        directory_, {{"DROMB_VIDEO", "headless"}, {"DROMB_SEED", "1"}, {"DROMB_SCRIPT", "d d +3000 q q q"}, {c.setting, c.file}});
    if (c.reader) {
      ASSERT_TRUE(WaitUntilFull(readEnd));
    } else {
      ASSERT_TRUE(WaitUntilCatching(demo.Pid(), SIGTERM));
    }
    demo.Signal(SIGTERM);
    const testing_support::BinaryRun run = demo.Wait(20);
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(run.err, "");
    if (c.reader) {
      const auto capacity = static_cast<std::size_t>(fcntl(readEnd, F_GETPIPE_SZ));
      fcntl(readEnd, F_SETFL, 0);  // The demo has gone: the read ends at its last byte.
      const std::string got = ReadToEnd(readEnd);
      close(readEnd);
      EXPECT_GE(got.size(), capacity);
      EXPECT_TRUE(whole.starts_with(got)) << "the pipe got " << got.size() << " bytes that no whole run begins with";
    }
    std::filesystem::remove(directory_ / c.file);
  }
}

}  // namespace
