// dromb-demo.exe's window under Wine on a private X server: the native snapshot's pixels, real
// key events from xdotool, Ctrl+F5's screenshot, and every way out with its exit code.
#include <gtest/gtest.h>

#include <signal.h>  // Required for: SIGINT

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "e2e/windows/wine_demo.h"
#include "support/gif_reader.h"
#include "support/png_reader.h"
#include "support/x_server.h"

namespace {

using testing_support::BinaryRun;
using testing_support::DemoProcess;
using testing_support::IndexedImage;
using testing_support::XServer;

class WineWindow : public testing_support::WineDemoTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // A server with room for the window at 1x, and the exe on it, as a user starts it.
  void StartDemo(testing_support::Environment settings = {}) {
    testing_support::EndWineSession();
    std::string why;
    server_ = XServer::Start(1024, 768, why);
    ASSERT_TRUE(server_) << why;
    settings["DISPLAY"] = server_->Name();
    settings["DROMB_RENDERER"] = GetParam();
    demo_ = std::make_unique<DemoProcess>(directory_, testing_support::WineEnvironment(settings),
                                          testing_support::WineCommand());
    // The title names the speed once the window is wholly open, its handlers in place.
    window_ = server_->FindWindow("^dromb-demo - speed", 60).value_or(0);
    ASSERT_NE(window_, 0u) << "the exe's window did not appear";
  }

  IndexedImage NativeSnapshot(const std::string& keys) {
    const BinaryRun run =
        RunNative({{"DROMB_VIDEO", "headless"}, {"DROMB_SCRIPT", keys + " wait shot:expected.png x q"}});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return testing_support::ReadIndexedPng(native_ / "expected.png");
  }

  // Waits until every pixel of the window, at 1x, is the snapshot's colour.
  ::testing::AssertionResult ShowsSnapshot(const IndexedImage& expected) {
    const std::string mismatch = server_->MismatchWithPicture(window_, expected.pixels, 1);
    if (mismatch.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << mismatch;
  }

  bool TitleBecomes(const std::string& title) {
    for (int attempt = 0; attempt < 200; ++attempt) {
      if (server_->Title(window_) == title) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }

  std::unique_ptr<XServer> server_;
  std::unique_ptr<DemoProcess> demo_;
  unsigned long window_ = 0;
};

TEST_P(WineWindow, ShowsTheMenuAndAnEntryPixelForPixelTakesAScreenshotAndQuitsWithCode0) {
  const IndexedImage menu = NativeSnapshot("<F1>");  // F1 chooses nothing: the menu again.
  const IndexedImage chart = NativeSnapshot("b");
  ASSERT_NO_FATAL_FAILURE(StartDemo());
  EXPECT_TRUE(ShowsSnapshot(menu));
  ASSERT_TRUE(server_->Type(window_, "ctrl+F5"));
  EXPECT_TRUE(TitleBecomes("dromb-demo - speed normal, saved dromb-0001.png"));
  EXPECT_EQ(testing_support::ReadIndexedPng(directory_ / "dromb-0001.png").pixels, menu.pixels);
  ASSERT_TRUE(server_->Type(window_, "b"));
  EXPECT_TRUE(ShowsSnapshot(chart));
  ASSERT_TRUE(server_->Type(window_, "x q"));
  const BinaryRun run = demo_->Wait(30);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

TEST_P(WineWindow, ClosingTheWindowInsideAnEffectEndsWithCode255AndAWholeRecording) {
  ASSERT_NO_FATAL_FAILURE(StartDemo({{"DROMB_RECORD", "run.gif"}}));
  ASSERT_TRUE(server_->Type(window_, "e"));  // The sprites read no key.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  server_->RequestClose(window_);
  const BinaryRun run = demo_->Wait(30);
  EXPECT_EQ(run.exitCode, 255) << run.err;
  EXPECT_GE(testing_support::ReadAnimatedGif(directory_ / "run.gif").frames.size(), 2u);
}

// Ctrl+C in the console that started it: Wine turns the terminal's SIGINT into the console's
// Ctrl+C event, as Windows' console does for the key.
TEST_P(WineWindow, CtrlCInTheConsoleEndsWithCode255AndAWholeTrace) {
  ASSERT_NO_FATAL_FAILURE(StartDemo({{"DROMB_TRACE", "run.trace"}}));
  ASSERT_TRUE(server_->Type(window_, "e"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  demo_->Signal(SIGINT);
  const BinaryRun run = demo_->Wait(30);
  EXPECT_EQ(run.exitCode, 255) << run.err;
  std::ifstream file(directory_ / "run.trace", std::ios::binary);
  const std::string trace((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(trace.find("InitGraph"), std::string::npos);
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back(), '\n');  // Written whole: the last line complete.
}

// auto as well: under Wine the GL renderer is Mesa's software one, and auto must still show
// the exact picture on whichever path it takes.
INSTANTIATE_TEST_SUITE_P(Paths, WineWindow, ::testing::Values("gpu", "surface", "auto"));

}  // namespace
