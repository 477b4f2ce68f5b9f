// The pacer against a real-time front end whose wall clock the test moves by hand.
#include "platform/clock/pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/command_runner.h"
#include "platform/display/frame_presenter.h"
#include "platform/input_delivery.h"
#include "platform/snapshot/screen_recorder.h"
#include "support/fake_wall_clock.h"

namespace platform {
namespace {

using std::chrono::milliseconds;

using testing_support::FakeWallClock;
WallClock::time_point& fakeNow = testing_support::fakeWallNow;

// A real-time front end where waiting moves the fake wall clock to the deadline (or by `longestWait`,
// as if input had woken it early), and where the test can act at the n-th wait.
class FakeFrontEnd final : public FrontEnd {
 public:
  std::string_view Name() const override { return "fake"; }
  bool Open(std::string&) override { return true; }
  void Close() override {}
  bool RealTime() const override { return realTime; }
  void ShowStatus(std::string_view status) override { statuses.emplace_back(status); }
  void Present(const Frame&) override { presents.push_back(fakeNow); }
  void Poll(InputSink&) override {}
  void WaitUntil(InputSink& sink, WallClock::time_point deadline) override {
    ++waits;
    if (deadline > fakeNow) fakeNow = std::min(deadline, fakeNow + longestWait);
    if (onWait) onWait(sink, waits);
  }

  bool realTime = true;
  WallClock::duration longestWait = std::chrono::hours(1);
  int waits = 0;
  std::function<void(InputSink&, int)> onWait;
  std::vector<std::string> statuses;
  std::vector<WallClock::time_point> presents;
};

class PacerTest : public ::testing::Test {
 protected:
  PacerTest() { fakeNow = WallClock::time_point(std::chrono::hours(1)); }

  WallClock::time_point start_ = WallClock::time_point(std::chrono::hours(1));
  FakeFrontEnd display_;
  Surface screen_;
  std::uint64_t drawings_ = 0;  // The test draws by counting a drawing.
  VirtualClock clock_;
  std::ostringstream errors_;
  FramePresenter presenter_{display_, screen_, drawings_};
  Pacer pacer_{display_, presenter_, clock_, 1.0, &FakeWallClock};
  ScreenRecorder recorder_{screen_, drawings_, clock_, errors_, "", "."};
  CommandRunner commands_{pacer_, recorder_};
  InputDelivery input_{commands_};

  void Start() {  // Graphics mode opens, as the platform opens it.
    pacer_.Start();
    presenter_.Start();
  }
};

TEST_F(PacerTest, VirtualTimeAheadOfTheWallIsSleptOff) {
  Start();
  clock_.Advance(40 * NanosPerMilli);
  pacer_.Keep(input_);
  EXPECT_EQ(fakeNow, start_ + milliseconds(40));

  // Behind the wall clock, nothing is slept.
  fakeNow += milliseconds(100);
  const int waitsBefore = display_.waits;
  clock_.Advance(10 * NanosPerMilli);
  pacer_.Keep(input_);
  EXPECT_EQ(display_.waits, waitsBefore);
}

TEST_F(PacerTest, FramesAreShownAtTheDisplayRateOnlyWhenTheScreenChanged) {
  Start();
  ASSERT_EQ(display_.presents.size(), 1u);
  for (int ms = 1; ms <= 100; ++ms) {
    ++drawings_;
    clock_.Advance(NanosPerMilli);
    pacer_.Keep(input_);
  }
  ASSERT_GE(display_.presents.size(), 5u);
  ASSERT_LE(display_.presents.size(), 7u);
  for (std::size_t i = 1; i < display_.presents.size(); ++i) {
    EXPECT_GE(display_.presents[i] - display_.presents[i - 1], FramePeriod);
  }
  clock_.Advance(100 * NanosPerMilli);  // The last change is shown once its frame is due...
  pacer_.Keep(input_);
  const std::size_t shown = display_.presents.size();
  clock_.Advance(100 * NanosPerMilli);  // ...and with nothing drawn since, no frame follows.
  pacer_.Keep(input_);
  EXPECT_EQ(display_.presents.size(), shown);
}

// A busy effect ahead of the wall clock: one check per virtual millisecond, a change at each. It
// must sleep about once per frame, not once per check, and show a frame at every refresh of a
// fixed 60 Hz grid, not drift behind it by the time each frame took.
TEST_F(PacerTest, AheadOfTheWallItSleepsOncePerFrameAndPresentsOnTheRefreshGrid) {
  Start();
  for (int ms = 1; ms <= 1000; ++ms) {
    ++drawings_;
    clock_.Advance(NanosPerMilli);
    pacer_.Keep(input_);
    if (ms % 7 == 0) fakeNow += milliseconds(1);  // Drawing takes some wall time too.
  }
  EXPECT_LE(display_.waits, 62);
  ASSERT_GE(display_.presents.size(), 59u);
  for (std::size_t i = 1; i < display_.presents.size(); ++i) {
    EXPECT_EQ(display_.presents[i], start_ + FramePeriod * static_cast<int>(i)) << "frame " << i;
  }
}

// A stall of the machine leaves the frame grid behind: the frames that were due meanwhile are not
// owed. The next one goes at once and the rest on a new grid a display period apart (to the
// millisecond the test's drawing moves the wall by), never in a burst.
TEST_F(PacerTest, AfterAStallFramesResumeAPeriodApartWithoutABacklog) {
  Start();
  fakeNow += milliseconds(200);  // Less than the lag at which the pacer gives up catching up.
  const std::size_t before = display_.presents.size();
  for (int ms = 1; ms <= 100; ++ms) {  // Behind the wall, drawing as fast as the machine goes.
    ++drawings_;
    clock_.Advance(NanosPerMilli);
    pacer_.Keep(input_);
    fakeNow += milliseconds(1);
  }
  ASSERT_GE(display_.presents.size(), before + 5);
  ASSERT_LE(display_.presents.size(), before + 7);
  for (std::size_t i = before + 1; i < display_.presents.size(); ++i) {
    EXPECT_GE(display_.presents[i] - display_.presents[i - 1], FramePeriod - milliseconds(1)) << "frame " << i;
  }
}

TEST_F(PacerTest, FarBehindTheWallItStopsCatchingUp) {
  Start();
  fakeNow += milliseconds(2000);  // The machine stalled for two seconds.
  pacer_.Keep(input_);
  clock_.Advance(30 * NanosPerMilli);
  pacer_.Keep(input_);
  EXPECT_EQ(fakeNow, start_ + milliseconds(2030));
}

TEST_F(PacerTest, PauseStopsVirtualTimeAndResumesWithoutCatchingUp) {
  Start();
  pacer_.TogglePause();
  EXPECT_EQ(display_.statuses.back(), "paused (Alt+Pause resumes)");
  // Paused for less than the lag the pacer gives up on, so that only the pause resets the wall.
  display_.longestWait = milliseconds(40);
  display_.onWait = [](InputSink& sink, int wait) {
    if (wait == 4) sink.DeliverCommand(PlatformCommand::TogglePause);
  };
  clock_.Advance(5 * NanosPerMilli);
  const VirtualNanos before = clock_.Now();
  pacer_.Keep(input_);
  EXPECT_FALSE(pacer_.Paused());
  EXPECT_EQ(clock_.Now(), before);
  EXPECT_EQ(display_.statuses.back(), "speed normal");
  const WallClock::time_point resumed = fakeNow;
  EXPECT_EQ(resumed - start_, milliseconds(4 * 40));  // Four waits of the paused loop.

  // The time paused is not owed: the next 20 ms of virtual time take 20 ms of wall time.
  clock_.Advance(20 * NanosPerMilli);
  pacer_.Keep(input_);
  EXPECT_EQ(fakeNow, resumed + milliseconds(20));
}

TEST_F(PacerTest, QuitEndsAPauseAtOnce) {
  Start();
  pacer_.TogglePause();
  display_.onWait = [](InputSink& sink, int wait) {
    if (wait == 3) sink.DeliverQuit();
  };
  pacer_.Keep(input_);
  EXPECT_TRUE(input_.QuitRequested());
  EXPECT_EQ(display_.waits, 3);
}

// A break is acted on at the program's next key read: a pause ends, and nothing holds the program
// back from that read, however slow the speed.
TEST_F(PacerTest, ABreakEndsAPauseAndIsNeverHeldBack) {
  Start();
  pacer_.TogglePause();
  display_.onWait = [](InputSink& sink, int wait) {
    if (wait == 2) sink.DeliverBreak();
    if (wait == 50) sink.DeliverQuit();  // Should the break be ignored: end the test, not hang it.
  };
  pacer_.Keep(input_);
  EXPECT_FALSE(input_.QuitRequested());
  EXPECT_FALSE(pacer_.Paused());
  EXPECT_EQ(display_.waits, 2);
  EXPECT_EQ(display_.statuses.back(), "speed normal");

  for (int step = 0; step < 1000; ++step) input_.DeliverCommand(PlatformCommand::SlowDown);
  const WallClock::time_point before = fakeNow;
  const int waitsBefore = display_.waits;
  for (int call = 0; call < 100; ++call) {
    clock_.Advance(pacer_.Cost(Operation::Line, 800));
    pacer_.Keep(input_);
  }
  pacer_.IdleUntilInput(clock_.Now() + 1000 * NanosPerMilli, input_);
  EXPECT_EQ(display_.waits, waitsBefore);
  EXPECT_EQ(fakeNow, before);
}

TEST_F(PacerTest, SpeedStepsDivideTheCostsAndAreShown) {
  const VirtualNanos normal = pacer_.Cost(Operation::Line, 100);
  input_.DeliverCommand(PlatformCommand::SpeedUp);
  EXPECT_EQ(display_.statuses.back(), "speed 2x");
  EXPECT_EQ(pacer_.Cost(Operation::Line, 100), normal / 2);
  input_.DeliverCommand(PlatformCommand::SlowDown);
  input_.DeliverCommand(PlatformCommand::SlowDown);
  EXPECT_EQ(display_.statuses.back(), "speed 0.5x");
  EXPECT_EQ(pacer_.Cost(Operation::Line, 100), normal * 2);
}

TEST_F(PacerTest, ANewSpeedIsNotAppliedToTheTimeAlreadyRun) {
  Start();
  clock_.Advance(100 * NanosPerMilli);  // 100 ms ahead of the wall when the speed changes.
  pacer_.SpeedUp();
  clock_.Advance(30 * NanosPerMilli);  // More than a frame: within one the program may run ahead.
  pacer_.Keep(input_);
  EXPECT_EQ(fakeNow, start_ + milliseconds(30));
}

TEST_F(PacerTest, IdleWaitMovesVirtualTimeWithTheWall) {
  Start();
  display_.onWait = [](InputSink& sink, int) { sink.DeliverKey(Keystroke::Character('x')); };
  pacer_.IdleUntilInput(Forever, input_);
  EXPECT_TRUE(input_.Keys().HasCode());
  EXPECT_EQ(clock_.Now(), std::chrono::nanoseconds(fakeNow - start_).count());
  EXPECT_GT(clock_.Now(), 0);

  // A script action due in 30 ms of virtual time wakes the wait then.
  const VirtualNanos due = clock_.Now() + 30 * NanosPerMilli;
  display_.onWait = nullptr;
  pacer_.IdleUntilInput(due, input_);
  EXPECT_EQ(clock_.Now(), due);
}

TEST_F(PacerTest, WithoutAWallClockToHoldToItNeverWaits) {
  display_.realTime = false;
  Start();
  clock_.Advance(1000 * NanosPerMilli);
  pacer_.Keep(input_);
  EXPECT_EQ(display_.waits, 0);
  EXPECT_EQ(pacer_.NextCheck(clock_.Now()), Forever);
  EXPECT_EQ(fakeNow, start_);
}

}  // namespace
}  // namespace platform
