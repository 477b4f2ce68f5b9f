// A headless run ended by a signal loses nothing: exit code 255, the trace complete to its last
// line and in place, the recording closed with its trailer. A crash signal cannot let the run
// finish its files, but leaves no temporary file behind.
#include <signal.h>  // Required for: signal(), SIGTERM, SIGINT

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/demo_directory.h"
#include "support/gif_reader.h"
#include "support/run_binary.h"

namespace {

constexpr const char* CrashesAsTheyCome = "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0";

std::string SignalName(int number) {
  if (number == SIGRTMAX) return "RTMAX";
  if (number >= SIGRTMIN && number < SIGRTMAX) return "RTMIN" + std::to_string(number - SIGRTMIN);
  return sigabbrev_np(number);
}

class HeadlessSignals : public testing_support::DemoDirectoryTest, public ::testing::WithParamInterface<int> {
 protected:
  // Starts the weird wipe for a day of virtual time, far longer than the test waits, traced and
  // recorded, and sends the signal once the run is well under way.
  testing_support::BinaryRun SignalTheRun(int signal) {
    testing_support::DemoProcess demo(directory_, {{"DROMB_VIDEO", "headless"},
                                                   {"DROMB_SEED", "1"},
                                                   {"DROMB_SCRIPT", "d d +86400000 q q q"},
                                                   {"DROMB_TRACE", "calls.txt"},
                                                   {"DROMB_RECORD", "run.gif"},
                                                   // The sanitizer build dies of the signal too,
                                                   // rather than report it and exit with 1.
                                                   {"ASAN_OPTIONS", CrashesAsTheyCome}});
    // Its trace (under a hidden name until the end) some kilobytes long: on a busy machine a
    // fixed 300 ms may not even reach the wipe.
    const auto traced = [&] {
      std::error_code ignored;
      for (const auto& entry : std::filesystem::directory_iterator(directory_, ignored)) {
        if (entry.path().filename().string().find("calls.txt") != std::string::npos &&
            entry.file_size(ignored) >= 4096 && !ignored) {
          return true;
        }
      }
      return false;
    };
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!traced() && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    demo.Signal(signal);
    return demo.Wait(20);
  }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_P(HeadlessSignals, EndTheRunWith255AndFinishItsFiles) {
  const testing_support::BinaryRun run = SignalTheRun(GetParam());
  EXPECT_EQ(run.exitCode, 255) << run.err;
  EXPECT_EQ(run.err, "");
  std::ifstream in(directory_ / "calls.txt", std::ios::binary);
  std::ostringstream trace;
  trace << in.rdbuf();
  ASSERT_GT(trace.str().size(), 1000u);
  EXPECT_EQ(trace.str().back(), '\n');
  const testing_support::AnimatedGif gif = testing_support::ReadAnimatedGif(directory_ / "run.gif");
  EXPECT_GT(gif.frames.size(), 1u);
  EXPECT_EQ(Files(), (std::vector<std::string>{"SVGA256.BGI", "calls.txt", "run.gif"}));
}

// Every signal whose default action ends a process and that can come from outside while the
// program runs: from a user, a pipe, a timer, the CPU-time limit (ulimit -t), a power failure.
INSTANTIATE_TEST_SUITE_P(EveryWayToEnd, HeadlessSignals,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM,
                                           SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT, SIGRTMIN,
                                           SIGRTMAX),
                         [](const auto& paramInfo) { return SignalName(paramInfo.param); });

using HeadlessCrashes = HeadlessSignals;

// The signals a program cannot go on after (GLib raises SIGTRAP on its fatal errors, seccomp
// SIGSYS): the run dies of the signal, and neither the trace's nor the recording's hidden
// temporary file is left.
TEST_P(HeadlessCrashes, LeaveNoTemporaryFiles) {
  const testing_support::BinaryRun run = SignalTheRun(GetParam());
  EXPECT_EQ(run.exitCode, 128 + GetParam()) << run.err;
  EXPECT_EQ(Files(), std::vector<std::string>{"SVGA256.BGI"});
}

INSTANTIATE_TEST_SUITE_P(EveryCrash, HeadlessCrashes,
                         ::testing::Values(SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS),
                         [](const auto& paramInfo) { return SignalName(paramInfo.param); });

}  // namespace
