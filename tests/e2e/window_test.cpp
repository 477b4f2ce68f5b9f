// The window on a real X server, driven by real key events, checked by real screenshots.
#include <gtest/gtest.h>

#include <signal.h>  // Required for: signal(), SIGTERM

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/demo_directory.h"
#include "support/gif_reader.h"
#include "support/png_reader.h"
#include "support/run_binary.h"
#include "support/test_platform.h"
#include "support/x_server.h"

namespace {

using testing_support::BinaryRun;
using testing_support::DemoProcess;
using testing_support::IndexedImage;
using testing_support::WindowArea;
using testing_support::XServer;

// In the sanitizer build, leak checking stays off for the windowed child: the desktop libraries
// SDL loads keep a few hundred bytes they never free, and they are unloaded before the check, so
// their frames cannot even be named for a suppression. Our own code is leak-checked in-process.
testing_support::Environment WindowEnvironment(testing_support::Environment environment) {
  environment["ASAN_OPTIONS"] = "detect_leaks=0";
  return environment;
}

// Every test of a window runs on both presenting paths, whichever this machine would choose.
class WindowDemo : public testing_support::DemoDirectoryTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Starts a server of the given size and the demo on it, as a user would: no settings beyond the
  // path and the given ones; with a window manager when asked.
  bool Start(int width, int height, testing_support::Environment settings = {}, bool windowManager = false) {
    std::string why;
    server_ = XServer::Start(width, height, why);
    if (!server_ || (windowManager && !server_->StartWindowManager(why))) {
      skipReason_ = why;
      return false;
    }
    settings["DISPLAY"] = server_->Name();
    settings["DROMB_RENDERER"] = GetParam();
    demo_ = std::make_unique<DemoProcess>(directory_, WindowEnvironment(settings));
    // The title names the speed once the window is wholly open, its signal handlers in place.
    window_ = server_->FindWindow("^dromb-demo - speed", 20).value_or(0);
    return window_ != 0;
  }

  // Waits up to two seconds for the window to take the given size.
  bool SizeBecomes(int width, int height) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      const WindowArea area = server_->Area(window_);
      if (area.width == width && area.height == height) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  IndexedImage HeadlessSnapshot(const std::string& keys) {
    const BinaryRun run = testing_support::RunDemo(
        directory_, {{"DROMB_VIDEO", "headless"}, {"DROMB_SCRIPT", keys + " wait shot:expected.png x q"}});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return testing_support::ReadIndexedPng(directory_ / "expected.png");
  }

  // Waits until every window pixel is the snapshot's colour, scaled by a whole factor.
  ::testing::AssertionResult ShowsSnapshot(const IndexedImage& expected, int factor) {
    const std::string mismatch = server_->MismatchWithPicture(window_, expected.pixels, factor);
    if (mismatch.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << mismatch;
  }

  std::unique_ptr<XServer> server_;
  std::unique_ptr<DemoProcess> demo_;
  unsigned long window_ = 0;
  std::string skipReason_;
};

#define START_OR_SKIP(width, height, ...)                       \
  do {                                                          \
    if (!Start(width, height, ##__VA_ARGS__)) {                 \
      if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;    \
      FAIL() << "the demo's window did not appear";             \
    }                                                           \
  } while (0)

// Waits up to two seconds for the window's title to become `title`.
bool TitleBecomes(XServer& server, unsigned long window, const std::string& title) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (server.Title(window) == title) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST_P(WindowDemo, ShowsTheChartPixelForPixelAndQuitsWithCode0) {
  const IndexedImage chart = HeadlessSnapshot("b");
  START_OR_SKIP(1024, 768);
  for (int attempt = 0; attempt < 50 && server_->Title(window_) != "dromb-demo - speed normal"; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(server_->Title(window_), "dromb-demo - speed normal");
  ASSERT_TRUE(server_->Type(window_, "b"));
  EXPECT_TRUE(ShowsSnapshot(chart, 1));
  ASSERT_TRUE(server_->Type(window_, "x q"));
  const BinaryRun run = demo_->Wait(20);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

TEST_P(WindowDemo, OpensAtTwiceTheSizeWithSquareBlocksOnALargeDesktop) {
  const IndexedImage menu = HeadlessSnapshot("<F1>");  // F1 chooses nothing: the menu again.
  START_OR_SKIP(1920, 1440);
  EXPECT_TRUE(ShowsSnapshot(menu, 2));
}

// On this desktop the window would open at 2x by itself; DROMB_SCALE asks for another size.
TEST_P(WindowDemo, OpensAtTheWholeFactorBgiScaleAsksFor) {
  const IndexedImage menu = HeadlessSnapshot("<F1>");
  for (const auto& [value, factor] : {std::pair<const char*, int>{"1", 1}, {"3", 3}}) {
    START_OR_SKIP(2600, 2000, {{"DROMB_SCALE", value}});
    EXPECT_TRUE(ShowsSnapshot(menu, factor)) << "DROMB_SCALE=" << value;
    ASSERT_TRUE(server_->Type(window_, "q"));
    EXPECT_EQ(demo_->Wait(20).exitCode, 0);
    demo_.reset();
    server_.reset();
  }
}

TEST_P(WindowDemo, PlatformKeysTakeAScreenshotAndChangeTheSpeed) {
  const IndexedImage menu = HeadlessSnapshot("<F1>");
  START_OR_SKIP(1024, 768);
  ASSERT_TRUE(server_->Type(window_, "ctrl+F5"));
  EXPECT_TRUE(TitleBecomes(*server_, window_, "dromb-demo - speed normal, saved dromb-0001.png"));
  EXPECT_EQ(testing_support::ReadIndexedPng(directory_ / "dromb-0001.png").pixels, menu.pixels);
  ASSERT_TRUE(server_->Type(window_, "ctrl+F12 ctrl+F12"));
  EXPECT_TRUE(TitleBecomes(*server_, window_, "dromb-demo - speed 5x"));
  ASSERT_TRUE(server_->Type(window_, "ctrl+F11"));
  EXPECT_TRUE(TitleBecomes(*server_, window_, "dromb-demo - speed 2x"));
  ASSERT_TRUE(server_->Type(window_, "alt+Pause"));
  EXPECT_TRUE(TitleBecomes(*server_, window_, "dromb-demo - paused (Alt+Pause resumes)"));
  ASSERT_TRUE(server_->Type(window_, "alt+Pause q"));
  const BinaryRun run = demo_->Wait(20);
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_P(WindowDemo, CtrlBreakEndsWithCode255) {
  START_OR_SKIP(1024, 768);
  ASSERT_TRUE(server_->Type(window_, "ctrl+Pause"));
  const BinaryRun run = demo_->Wait(20);
  EXPECT_EQ(run.exitCode, 255) << run.err;
  EXPECT_EQ(run.out, "^C\n");
}

TEST_P(WindowDemo, ClosingTheWindowInsideAnEffectEndsWithCode255) {
  START_OR_SKIP(1024, 768);
  ASSERT_TRUE(server_->Type(window_, "e"));  // The sprites read no key.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  server_->RequestClose(window_);
  const BinaryRun run = demo_->Wait(20);
  EXPECT_EQ(run.exitCode, 255) << run.err;
}

// A window destroyed under the program by another client leaves nothing to show on and no keys
// to read: the program ends as if the window had been closed.
TEST_P(WindowDemo, AWindowDestroyedByAnotherClientEndsWithCode255) {
  START_OR_SKIP(1024, 768);
  ASSERT_TRUE(server_->Type(window_, "d g"));  // The pixel fade: it only looks for a key.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  server_->Destroy(window_);
  const BinaryRun run = demo_->Wait(20);
  EXPECT_EQ(run.exitCode, 255) << run.err;
  EXPECT_EQ(run.err, "");
}

// The X server gone (killed, the session ended): the program ends as if its window had been
// closed, its trace complete and its recording closed, and no temporary file is left.
TEST_P(WindowDemo, LosingTheDisplayFinishesTheTraceAndTheRecording) {
  START_OR_SKIP(1024, 768, {{"DROMB_TRACE", "calls.txt"}, {"DROMB_RECORD", "run.gif"}});
  ASSERT_TRUE(server_->Type(window_, "e"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  server_->Kill();
  const BinaryRun run = demo_->Wait(20);
  EXPECT_EQ(run.exitCode, 255) << run.err;
  EXPECT_EQ(run.err, "");
  std::ifstream in(directory_ / "calls.txt", std::ios::binary);
  const std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(trace.empty());
  EXPECT_TRUE(trace.starts_with("InstallUserDriver \"SVGA256\" -> 1\n"));
  EXPECT_EQ(trace.back(), '\n');
  EXPECT_GT(testing_support::ReadAnimatedGif(directory_ / "run.gif").frames.size(), 1u);
  for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
  }
}

// A signal from a user, and those of the CPU-time limit and of a real-time timer.
TEST_P(WindowDemo, SignalsInsideAnEffectEndWithCode255) {
  for (const int signal : {SIGTERM, SIGXCPU, SIGRTMIN}) {
    SCOPED_TRACE(signal);
    START_OR_SKIP(1024, 768);
    ASSERT_TRUE(server_->Type(window_, "e"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    demo_->Signal(signal);
    const BinaryRun run = demo_->Wait(20);
    EXPECT_EQ(run.exitCode, 255) << run.err;
    demo_.reset();
    server_.reset();
  }
}

// Fullscreen and back, three times, each time the whole picture at a whole factor: with a window
// manager it does the resizing; without one the window must do it itself.
TEST_P(WindowDemo, AltEnterShowsTheWholePictureFullscreenAndBackEveryTime) {
  const IndexedImage menu = HeadlessSnapshot("<F1>");
  for (const bool windowManager : {false, true}) {
    SCOPED_TRACE(windowManager ? "with a window manager" : "without a window manager");
    START_OR_SKIP(1600, 1200, {}, windowManager);
    ASSERT_TRUE(ShowsSnapshot(menu, 1));
    for (int toggle = 0; toggle < 3; ++toggle) {
      ASSERT_TRUE(server_->Type(window_, "alt+Return"));
      const int factor = toggle % 2 == 0 ? 2 : 1;
      EXPECT_TRUE(SizeBecomes(800 * factor, 600 * factor)) << "after toggle " << toggle + 1;
      EXPECT_TRUE(ShowsSnapshot(menu, factor)) << "after toggle " << toggle + 1;
    }
    demo_.reset();
    server_.reset();
  }
}

// DROMB_FULLSCREEN=1: the whole picture over the whole screen from the start, with a window manager
// and without one.
TEST_P(WindowDemo, StartsFullscreenWithTheWholePicture) {
  const IndexedImage menu = HeadlessSnapshot("<F1>");
  for (const bool windowManager : {false, true}) {
    SCOPED_TRACE(windowManager ? "with a window manager" : "without a window manager");
    START_OR_SKIP(1600, 1200, {{"DROMB_FULLSCREEN", "1"}}, windowManager);
    EXPECT_TRUE(SizeBecomes(1600, 1200));
    EXPECT_TRUE(ShowsSnapshot(menu, 2));
    demo_.reset();
    server_.reset();
  }
}

// The surface path must not even load GL: that is most of what makes it light and quick to open.
TEST_P(WindowDemo, LoadsGlOnlyOnTheGpuPath) {
  START_OR_SKIP(1024, 768);
  ASSERT_TRUE(TitleBecomes(*server_, window_, "dromb-demo - speed normal"));  // Open has finished.
  std::ifstream maps("/proc/" + std::to_string(demo_->Pid()) + "/maps");
  const std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  const bool gl = mapped.find("libGL") != std::string::npos || mapped.find("libEGL") != std::string::npos;
  EXPECT_EQ(gl, std::string(GetParam()) == "gpu");
}

INSTANTIATE_TEST_SUITE_P(Paths, WindowDemo, ::testing::Values("gpu", "surface"));

using WindowSettings = testing_support::DemoDirectoryTest;

TEST_F(WindowSettings, WindowChosenWithoutADisplayFailsAsGraphicsDoes) {
  for (const testing_support::Environment& environment :
       {WindowEnvironment({{"DROMB_VIDEO", "window"}, {"DISPLAY", ":9999"}}),
        WindowEnvironment({{"DROMB_VIDEO", "window"}})}) {
    const BinaryRun run = testing_support::RunDemo(directory_, environment, 20);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "BGI Error: Graphics not initialized (use InitGraph)\n");
    EXPECT_TRUE(run.err.starts_with("dromb-demo: cannot open a window: ")) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

}  // namespace
