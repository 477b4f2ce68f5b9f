// The recorder: numbered screenshots, script shots, the recording's schedule and its failures.
#include "platform/snapshot/screen_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "platform/clock/pacer.h"
#include "platform/settings/settings.h"
#include "support/png_reader.h"
#include "support/test_platform.h"

namespace platform {
namespace {

// Runs a ScreenRecorder against a screen, a clock and an error stream owned by the fixture, with a
// fresh temporary directory for its files. Tests change the screen or advance the clock, call the
// recorder, then look at the files, the return values and the text in the error stream. Failures
// are provoked with a missing directory or with /dev/full.
class ScreenRecorderTest : public ::testing::Test {
 protected:
  ScreenRecorderTest() : directory_(testing_support::MakeTempDirectory()) {
    // Row 10 gets the colours 1 to 64, so the pixel at x = 63 must read back as 64 from a saved
    // file.
    for (int x = 0; x < 64; ++x) screen_.Set(x, 10, static_cast<std::uint8_t>(x + 1));
  }
  ~ScreenRecorderTest() override { std::filesystem::remove_all(directory_); }

  ScreenRecorder Make(const std::string& recordPath = "") {
    // The recorder works on the fixture's own objects: a pixel set or time advanced after this
    // call shows up in what it does next.
    return ScreenRecorder(screen_, drawings_, clock_, errors_, recordPath, directory_);
  }

  std::filesystem::path directory_;
  Surface screen_;
  std::uint64_t drawings_ = 0;
  VirtualClock clock_;
  std::ostringstream errors_;
};

TEST_F(ScreenRecorderTest, ScreenshotsAreNumberedAndHoldTheScreen) {
  ScreenRecorder recorder = Make();
  std::string failure;
  EXPECT_EQ(recorder.TakeScreenshot(failure), "dromb-0001.png");
  screen_.Set(5, 5, 200);
  EXPECT_EQ(recorder.TakeScreenshot(failure), "dromb-0002.png");
  EXPECT_EQ(failure, "");
  const testing_support::IndexedImage second = testing_support::ReadIndexedPng(directory_ / "dromb-0002.png");
  EXPECT_EQ(second.At(5, 5), 200);
  EXPECT_EQ(second.At(63, 10), 64);
  // The first file must still show the screen as it was before the pixel was set.
  EXPECT_EQ(testing_support::ReadIndexedPng(directory_ / "dromb-0001.png").At(5, 5), 0);
  EXPECT_EQ(errors_.str(), "");
}

TEST_F(ScreenRecorderTest, AScreenshotThatCannotBeWrittenIsReportedInOneLine) {
  // Built by hand because Make passes the directory that exists.
  ScreenRecorder recorder(screen_, drawings_, clock_, errors_, "", directory_ / "missing");
  std::string failure;
  EXPECT_EQ(recorder.TakeScreenshot(failure), std::nullopt);
  EXPECT_EQ(recorder.WriteShot((directory_ / "missing" / "shot.png").string()), false);
  const std::string errors = errors_.str();
  ASSERT_FALSE(errors.empty());
  EXPECT_TRUE(errors.starts_with("dromb-demo: " + failure + "\n")) << "the status and the message differ: " << failure;
  // Two failed calls give two lines, one each. The first is the returned failure text behind the
  // program's name.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;
  EXPECT_TRUE(errors.starts_with("dromb-demo: ")) << errors;
}

TEST_F(ScreenRecorderTest, FramesFallDueOncePerDisplayFrame) {
  EXPECT_EQ(Make().NextFrameDue(0), Forever);  // Nothing recorded, nothing due.

  ScreenRecorder recorder = Make((directory_ / "run.gif").string());
  // The result is a point in virtual time: at time 0 the first frame is due one nanosecond later.
  EXPECT_EQ(recorder.NextFrameDue(0), 1);  // The first frame as soon as time moves.
  clock_.Advance(5 * NanosPerMilli);
  recorder.RecordFrameIfDue(true);
  // The period is converted to whole nanoseconds, because the check below is for an exact time.
  const VirtualNanos period = std::chrono::duration_cast<std::chrono::nanoseconds>(FramePeriod).count();
  EXPECT_EQ(recorder.NextFrameDue(clock_.Now()), clock_.Now() + period);
  recorder.Finish(true);
  EXPECT_FALSE(recorder.Failed());
}

TEST_F(ScreenRecorderTest, ALostRecordingIsReportedOnceAndRemembered) {
  // /dev/full can be opened but refuses what is written to it, so Make succeeds and the loss comes
  // to light later.
  ScreenRecorder recorder = Make("/dev/full");
  clock_.Advance(NanosPerMilli);
  recorder.RecordFrameIfDue(true);
  recorder.Finish(true);
  recorder.Finish(true);  // Every way out finishes it; the second time does nothing.
  EXPECT_TRUE(recorder.Failed());
  // Comparing the whole stream proves that the second Finish added no second report.
  EXPECT_EQ(errors_.str(), "dromb-demo: DROMB_RECORD: cannot record '/dev/full': No space left on device\n");
}

TEST_F(ScreenRecorderTest, ARecordingThatCannotBeCreatedIsABadSetting) {
  const std::string path = (directory_ / "missing" / "run.gif").string();
  try {
    // The error is thrown while the recorder is being constructed, so a bad path is known before
    // any frame is recorded.
    Make(path);
    FAIL() << "no error for " << path;
  } catch (const SettingError& error) {
    EXPECT_EQ(std::string(error.what()), "DROMB_RECORD: cannot record '" + path + "': No such file or directory");
  }
}

}  // namespace
}  // namespace platform
