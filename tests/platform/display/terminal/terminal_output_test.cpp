// The terminal's output against a terminal the test fills and drains by hand, a picture writer
// that names each frame it writes, and a wall clock the test moves.
#include "platform/display/terminal/terminal_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/frame_changes.h"
#include "platform/display/terminal/answer_pacing.h"
#include "support/fake_wall_clock.h"

namespace platform {
namespace {

using std::chrono::milliseconds;

using testing_support::FakeWallClock;
WallClock::time_point& fakeNow = testing_support::fakeWallNow;

constexpr std::string_view ClearScreen = "\x1b[0m\x1b[2J";
constexpr OutputMode Mode{PictureKind::HalfBlocks, ColorDepth::Truecolor};
const TerminalSize Size{160, 50, 1280, 850};

// What the writer was asked to do, kept by the test: the output owns the writer itself.
struct PictureCalls {
  struct Write {
    ScreenBox box;
    std::uint8_t mark;  // The frame's pixel (0, 0), by which the test tells its frames apart.
    WallClock::time_point at;
  };
  std::vector<PictureLayout> layouts;
  std::vector<Write> writes;
};

// Writes "<mark>" and padding for every frame, so that a frame is a known run of bytes.
class NamingPicture final : public PictureWriter {
 public:
  NamingPicture(PictureCalls& calls, std::size_t padding) : calls_(calls), padding_(padding) {}
  void SetLayout(const PictureLayout& layout) override { calls_.layouts.push_back(layout); }
  void Write(const Surface& screen, const Palette&, const ScreenBox& changed, std::string& out) override {
    calls_.writes.push_back({changed, screen.At(0, 0), fakeNow});
    out += "<" + std::to_string(screen.At(0, 0)) + ">" + std::string(padding_, '.');
  }
  std::string ClosingBytes() const override { return "<free>"; }

 private:
  PictureCalls& calls_;
  std::size_t padding_;
};

// A terminal that takes at most `room` more bytes until the test makes room.
class FillingTerminal final : public TerminalWriter {
 public:
  std::size_t WriteSome(std::string_view bytes) override {
    const std::size_t taken = std::min(bytes.size(), room);
    written.append(bytes.substr(0, taken));
    room -= taken;
    return taken;
  }
  void WriteAll(std::string_view bytes) override { written.append(bytes); }

  std::string written;
  std::size_t room = std::numeric_limits<std::size_t>::max();
};

// A cadence that lets a frame go only once the terminal said it drew the one before.
class AnsweredCadence final : public FrameCadence {
 public:
  WallClock::time_point NextFrameAt() const override {
    return unanswered_ ? WallClock::time_point::max() : WallClock::time_point::min();
  }
  void FrameStarted(WallClock::time_point, std::size_t) override { unanswered_ = true; }
  void TerminalDrew(WallClock::time_point) override { unanswered_ = false; }

 private:
  bool unanswered_ = false;
};

class TerminalOutputTest : public ::testing::Test {
 protected:
  TerminalOutputTest() { fakeNow = start_; }

  TerminalOutput Make(std::unique_ptr<FrameCadence> cadence, std::size_t padding = 20) {
    TerminalOutput output(Mode, std::make_unique<NamingPicture>(calls_, padding), terminal_, std::move(cadence),
                          &FakeWallClock);
    output.Fit(Size);
    return output;
  }
  TerminalOutput Make(std::size_t padding = 20) {
    return Make(std::make_unique<FixedFrameRate>(TerminalFramePeriod), padding);
  }

  // The next frame as the platform hands it on: marked `mark` at (0, 0), with `box` drawn.
  Frame Draw(std::uint8_t mark, const ScreenBox& box = {0, 0, 1, 1}) {
    screen_.Set(0, 0, mark);
    for (int y = box.top; y < box.top + box.height; ++y) {
      for (int x = box.left; x < box.left + box.width; ++x) {
        if (x != 0 || y != 0) screen_.Set(x, y, static_cast<std::uint8_t>(screen_.At(x, y) + 1));
      }
    }
    return frames_.Take(screen_, DefaultPalette(), ++drawings_);
  }
  Frame DrawNothing() { return frames_.Take(screen_, DefaultPalette(), ++drawings_); }

  const WallClock::time_point start_ = WallClock::time_point(std::chrono::hours(1));
  PictureCalls calls_;
  FillingTerminal terminal_;
  Surface screen_;
  FrameChanges frames_;
  std::uint64_t drawings_ = 0;
};

TEST_F(TerminalOutputTest, TheFirstFrameClearsTheScreenAndIsDrawnWholeInTheFittedLayout) {
  TerminalOutput output = Make();
  output.Present(Draw(1));
  EXPECT_EQ(terminal_.written, std::string(ClearScreen) + "<1>" + std::string(20, '.'));
  ASSERT_EQ(calls_.writes.size(), 1u);
  EXPECT_EQ(calls_.writes[0].box, WholeScreen);
  ASSERT_EQ(calls_.layouts.size(), 1u);
  EXPECT_EQ(calls_.layouts[0], FitPictureLayout(Mode, Size));
}

TEST_F(TerminalOutputTest, UnchangedFramesSendNothing) {
  TerminalOutput output = Make();
  output.Present(Draw(1));
  const std::string first = terminal_.written;
  for (int i = 0; i < 10; ++i) {
    fakeNow += milliseconds(100);
    output.Present(DrawNothing());
    output.Pump();
  }
  EXPECT_EQ(terminal_.written, first);
  EXPECT_EQ(calls_.writes.size(), 1u);
  EXPECT_FALSE(output.Writing());
  EXPECT_EQ(output.NextFrameAt(), std::nullopt) << "nothing waits, so the wait need not wake for a frame";
}

// The terminal takes the first frame only in part; two frames come meanwhile. The second is never
// written: the third replaces it and carries both their changes, once the first is through.
TEST_F(TerminalOutputTest, NeverMoreThanOneFrameInFlightAndTheNewestWins) {
  TerminalOutput output = Make();
  terminal_.room = 10;
  output.Present(Draw(1));
  fakeNow += milliseconds(100);
  output.Present(Draw(2, {100, 100, 10, 10}));
  fakeNow += milliseconds(100);
  output.Present(Draw(3, {300, 200, 20, 5}));
  output.Pump();
  EXPECT_EQ(calls_.writes.size(), 1u) << "a frame started while another was in flight";
  EXPECT_TRUE(output.Writing());
  EXPECT_EQ(output.NextFrameAt(), std::nullopt) << "the wait is for the terminal, not the clock";

  terminal_.room = std::numeric_limits<std::size_t>::max();
  output.Pump();
  ASSERT_EQ(calls_.writes.size(), 2u);
  EXPECT_EQ(calls_.writes[1].mark, 3);
  EXPECT_EQ(calls_.writes[1].box, (ScreenBox{0, 0, 320, 205}));
  EXPECT_EQ(terminal_.written,
            std::string(ClearScreen) + "<1>" + std::string(20, '.') + "<3>" + std::string(20, '.'));
}

// Frames drawn every 5 ms go out at most 30 a second, each as soon as its turn comes.
TEST_F(TerminalOutputTest, FramesGoOutAtMostThirtyASecond) {
  TerminalOutput output = Make();
  for (int ms = 0; ms < 1000; ms += 5) {
    output.Present(Draw(static_cast<std::uint8_t>(ms / 5)));
    fakeNow += milliseconds(5);
  }
  ASSERT_GE(calls_.writes.size(), 28u);
  ASSERT_LE(calls_.writes.size(), 31u);
  for (std::size_t i = 1; i < calls_.writes.size(); ++i) {
    const WallClock::duration gap = calls_.writes[i].at - calls_.writes[i - 1].at;
    EXPECT_GE(gap, std::chrono::microseconds(1'000'000 / 30)) << "frame " << i;
    EXPECT_LT(gap, std::chrono::microseconds(1'000'000 / 30) + milliseconds(5)) << "frame " << i << " was held back";
  }
}

TEST_F(TerminalOutputTest, AWaitingFrameNamesWhenItIsDue) {
  TerminalOutput output = Make();
  output.Present(Draw(1));
  fakeNow += milliseconds(10);
  output.Present(Draw(2));
  EXPECT_EQ(calls_.writes.size(), 1u);
  EXPECT_EQ(output.NextFrameAt(), start_ + TerminalFramePeriod);
  fakeNow = start_ + TerminalFramePeriod;
  output.Pump();
  EXPECT_EQ(calls_.writes.size(), 2u);
}

// After a resize the screen is cleared and the picture laid out afresh: the last frame goes again,
// whole, with no new frame needed.
TEST_F(TerminalOutputTest, AResizeSendsTheLastFrameAgainWholeInTheNewLayout) {
  TerminalOutput output = Make();
  output.Present(Draw(1));
  output.Present(Draw(2, {10, 10, 5, 5}));
  fakeNow += milliseconds(100);
  output.Pump();
  ASSERT_EQ(calls_.writes.size(), 2u);
  EXPECT_EQ(calls_.writes[1].box, (ScreenBox{0, 0, 15, 15}));
  const std::size_t before = terminal_.written.size();

  const TerminalSize smaller{80, 24, 640, 408};
  output.Fit(smaller);
  fakeNow += milliseconds(100);
  output.Pump();
  ASSERT_EQ(calls_.writes.size(), 3u);
  EXPECT_EQ(calls_.writes[2].mark, 2);
  EXPECT_EQ(calls_.writes[2].box, WholeScreen);
  ASSERT_EQ(calls_.layouts.size(), 2u);
  EXPECT_EQ(calls_.layouts[1], FitPictureLayout(Mode, smaller));
  EXPECT_NE(calls_.layouts[1], calls_.layouts[0]);
  EXPECT_EQ(terminal_.written.substr(before), std::string(ClearScreen) + "<2>" + std::string(20, '.'));
}

TEST_F(TerminalOutputTest, ANewPaletteRedrawsTheWholeFrame) {
  TerminalOutput output = Make();
  output.Present(Draw(1));
  fakeNow += milliseconds(100);
  Palette other = DefaultPalette();
  other[7] = {1, 2, 3};
  output.Present(frames_.Take(screen_, other, ++drawings_));
  ASSERT_EQ(calls_.writes.size(), 2u);
  EXPECT_EQ(calls_.writes[1].box, WholeScreen);
}

TEST_F(TerminalOutputTest, BytesBetweenFramesNeverCutIntoAFrame) {
  TerminalOutput output = Make();
  terminal_.room = 5;
  output.Present(Draw(1));
  output.SendBetweenFrames("[title]");
  EXPECT_TRUE(output.Writing());
  terminal_.room = std::numeric_limits<std::size_t>::max();
  fakeNow += milliseconds(100);
  output.Present(Draw(2));
  EXPECT_EQ(terminal_.written, std::string(ClearScreen) + "<1>" + std::string(20, '.') + "[title]" + "<2>" +
                                   std::string(20, '.'));
}

// The cadence is the output's only judge of when: one that waits for the terminal's word holds
// the next frame however much time passes, and the newest frame goes once the word comes.
TEST_F(TerminalOutputTest, ACadenceThatWaitsForTheTerminalHoldsTheNextFrameUntilItAnswers) {
  TerminalOutput output = Make(std::make_unique<AnsweredCadence>());
  output.Present(Draw(1));
  for (int i = 2; i <= 5; ++i) {
    fakeNow += milliseconds(500);
    output.Present(Draw(static_cast<std::uint8_t>(i)));
  }
  EXPECT_EQ(calls_.writes.size(), 1u);
  output.TerminalDrew();
  ASSERT_EQ(calls_.writes.size(), 2u);
  EXPECT_EQ(calls_.writes[1].mark, 5);
}

TEST_F(TerminalOutputTest, CloseEndsAFrameCutShortThenFreesThePicture) {
  TerminalOutput output = Make();
  terminal_.room = 10;
  output.Present(Draw(1));
  output.Close();
  EXPECT_EQ(terminal_.written, std::string(ClearScreen) + "<1" + "\x1b\\" + "<free>");
}

TEST_F(TerminalOutputTest, CloseAfterAWholeFrameOnlyFreesThePicture) {
  TerminalOutput output = Make();
  output.Present(Draw(1));
  const std::string shown = terminal_.written;
  output.Close();
  EXPECT_EQ(terminal_.written, shown + "<free>");
}

// The answers pace the frames: every frame ends with the cadence's query, and on a link slower
// than the frames a whole-screen change goes out in bands that reach every row, each band only
// once the terminal said it drew the one before, and the newest screen wins throughout.
TEST_F(TerminalOutputTest, PacedByAnswersAChangeTooLargeForTheLinkGoesInBandsThatReachEveryRow) {
  auto pacing = std::make_unique<AnswerPacing>();
  AnswerPacing& cadence = *pacing;
  TerminalOutput output = Make(std::move(pacing), 60'000);  // Each frame costs 60 kB whatever it covers.
  output.Present(Draw(1));
  ASSERT_TRUE(terminal_.written.ends_with(DeviceAttributesQuery));
  // The terminal draws the first frame at 200 kB/s: the rate is measured, and a frame may cost 16 kB.
  fakeNow += milliseconds(300);
  output.TerminalDrew();
  ASSERT_GT(cadence.FrameBudget(), 10'000);
  std::vector<bool> reached(ScreenHeight, false);
  for (int frame = 0; frame < 30; ++frame) {
    const std::size_t writes = calls_.writes.size();
    fakeNow += milliseconds(20);
    output.Present(Draw(static_cast<std::uint8_t>(2 + frame), WholeScreen));
    ASSERT_LE(cadence.Unanswered(), 1) << "60 kB frames on a 200 kB/s link: one at a time";
    if (calls_.writes.size() == writes) continue;
    const ScreenBox band = calls_.writes.back().box;
    EXPECT_LT(band.height, ScreenHeight) << "frame " << frame << " went whole";
    EXPECT_EQ(calls_.writes.back().mark, 2 + frame) << "the newest screen";
    for (int y = band.top; y < band.top + band.height; ++y) reached[y] = true;
    output.TerminalDrew();
  }
  EXPECT_EQ(std::count(reached.begin(), reached.end(), false), 0);
}

}  // namespace
}  // namespace platform
