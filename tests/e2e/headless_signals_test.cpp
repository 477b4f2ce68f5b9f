// A headless run ended by a signal loses nothing: exit code 255, the trace complete to its last
// line and in place, the recording closed with its trailer.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/demo_directory.h"
#include "support/gif_reader.h"
#include "support/run_binary.h"

namespace {

class HeadlessSignals : public testing_support::DemoDirectoryTest, public ::testing::WithParamInterface<int> {};

TEST_P(HeadlessSignals, EndTheRunWith255AndFinishItsFiles) {
  // The weird wipe for a day of virtual time: far longer than the test waits.
  testing_support::DemoProcess demo(directory_, {{"DROMB_VIDEO", "headless"},
                                                 {"DROMB_SEED", "1"},
                                                 {"DROMB_SCRIPT", "d d +86400000 q q q"},
                                                 {"DROMB_TRACE", "calls.txt"},
                                                 {"DROMB_RECORD", "run.gif"}});
  // Signalled once the run is well under way, its trace (under a hidden name until the end)
  // some kilobytes long: on a busy machine a fixed 300 ms may not even reach the wipe.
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
  demo.Signal(GetParam());
  const testing_support::BinaryRun run = demo.Wait(20);
  EXPECT_EQ(run.exitCode, 255) << run.err;
  std::ifstream in(directory_ / "calls.txt", std::ios::binary);
  std::ostringstream trace;
  trace << in.rdbuf();
  ASSERT_GT(trace.str().size(), 1000u);
  EXPECT_EQ(trace.str().back(), '\n');
  const testing_support::AnimatedGif gif = testing_support::ReadAnimatedGif(directory_ / "run.gif");
  EXPECT_GT(gif.frames.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EveryWayToEnd, HeadlessSignals,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM),
                         [](const auto& paramInfo) { return std::string(sigabbrev_np(paramInfo.param)); });

}  // namespace
