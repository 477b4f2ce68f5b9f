// Recordings decode back to the frames as shown, timed by virtual time, with only the changes written.
#include "platform/snapshot/gif_recorder.h"

#include <gif_lib.h>  // Required for: DISPOSE_DO_NOT
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/display/frame_changes.h"
#include "platform/raster/palette.h"
#include "support/gif_reader.h"
#include "support/test_platform.h"

namespace platform {
namespace {

using testing_support::AnimatedGif;
using testing_support::ReadAnimatedGif;

constexpr VirtualNanos Ms = NanosPerMilli;

Surface Pattern() {  // Every index somewhere, in bands, so that boxes and transparency have work to do.
  Surface screen;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) screen.Set(x, y, static_cast<std::uint8_t>(x / 8 + (y / 8) * 3));
  }
  return screen;
}

Surface Noise(unsigned seed) {
  std::mt19937 random(seed);
  Surface screen;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) screen.Set(x, y, static_cast<std::uint8_t>(random()));
  }
  return screen;
}

void FillBox(Surface& screen, const ScreenBox& box, std::uint8_t color) {
  for (int y = box.top; y < box.top + box.height; ++y) {
    for (int x = box.left; x < box.left + box.width; ++x) screen.Set(x, y, color);
  }
}

// Hands `screen` on as the screen recorder does: with the box the platform found, or not at all
// when nothing changed.
void Add(GifRecorder& recorder, FrameChanges& frames, const Surface& screen, VirtualNanos when) {
  const ScreenBox changed = frames.Compare(screen);
  if (!changed.Empty()) recorder.AddFrame(frames.Last(), changed, when);
  frames.Take(screen, DefaultPalette(), changed, 0);
}

bool Same(const std::vector<std::uint8_t>& canvas, const Surface& screen) {
  return canvas.size() == screen.Size() && std::memcmp(canvas.data(), screen.Data(), screen.Size()) == 0;
}

class GifRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override { directory_ = testing_support::MakeTempDirectory(); }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  struct Shown {
    const Surface* screen;
    VirtualNanos when;
  };

  // Records the frames, finishing at `end`, and reads the file back.
  AnimatedGif Record(const std::vector<Shown>& frames, VirtualNanos end) {
    std::string error;
    std::unique_ptr<GifRecorder> recorder = GifRecorder::Open(Path(), error);
    EXPECT_NE(recorder, nullptr) << error;
    if (!recorder) return {};
    FrameChanges changes;
    for (const Shown& frame : frames) Add(*recorder, changes, *frame.screen, frame.when);
    EXPECT_TRUE(recorder->Finish(changes.Last(), end, error)) << error;
    return ReadAnimatedGif(Path());
  }

  std::filesystem::path Path() const { return directory_ / "run.gif"; }

  std::filesystem::path directory_;
};

TEST_F(GifRecorderTest, PlaysBackTheFramesWithTheirVirtualTimesAndOnlyTheirChanges) {
  const Surface first = Pattern();
  Surface square = first;  // Index 255 in the change: the transparent index must be another.
  FillBox(square, {100, 100, 40, 40}, 255);
  Surface moved = first;  // The square moved by (8, 4): most of it stays, so unchanged pixels go transparent.
  FillBox(moved, {108, 104, 40, 40}, 255);
  Surface allColors = moved;  // Every index among the changed pixels: no index is free for transparency.
  for (int i = 0; i < 32 * 16; ++i)
    allColors.Set(700 + i % 32, 500 + i / 32, static_cast<std::uint8_t>(i % 256 + (i / 256) * 128));

  const AnimatedGif gif =
      Record({{&first, 0}, {&square, 20 * Ms}, {&moved, 45 * Ms}, {&allColors, 1000 * Ms}}, 1500 * Ms);

  EXPECT_EQ(gif.signature, "GIF89a");
  EXPECT_EQ(gif.width, ScreenWidth);
  EXPECT_EQ(gif.height, ScreenHeight);
  EXPECT_EQ(gif.palette, std::vector<Rgb>(DefaultPalette().begin(), DefaultPalette().end()));
  EXPECT_TRUE(gif.loopsForever);
  ASSERT_EQ(gif.frames.size(), 4u);
  const Surface* expected[] = {&first, &square, &moved, &allColors};
  const int delays[] = {2, 3, 95, 50};  // 45 ms rounds to 5 cs; the total is the 150 cs of the run.
  const ScreenBox boxes[] = {WholeScreen, {100, 100, 40, 40}, {100, 100, 48, 44}, {700, 500, 32, 16}};
  for (std::size_t i = 0; i < gif.frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    EXPECT_TRUE(Same(gif.frames[i].canvas, *expected[i]));
    EXPECT_EQ(gif.frames[i].delayCentis, delays[i]);
    EXPECT_EQ(gif.frames[i].box, boxes[i]);
    EXPECT_EQ(gif.frames[i].disposal, DISPOSE_DO_NOT);
  }
  EXPECT_EQ(gif.frames[0].transparent, -1);
  EXPECT_EQ(gif.frames[1].transparent, -1);  // Every pixel in the box changed.
  EXPECT_GE(gif.frames[2].transparent, 0);
  EXPECT_NE(gif.frames[2].transparent, 255);
  EXPECT_EQ(gif.frames[3].transparent, -1);
}

TEST_F(GifRecorderTest, AnUnchangedFrameLengthensThePreviousOne) {
  const Surface first = Pattern();
  Surface second = first;
  FillBox(second, {0, 0, 1, 1}, 255);
  const AnimatedGif gif = Record({{&first, 0}, {&first, 100 * Ms}, {&first, 250 * Ms}, {&second, 300 * Ms}}, 400 * Ms);
  ASSERT_EQ(gif.frames.size(), 2u);
  EXPECT_EQ(gif.frames[0].delayCentis, 30);
  EXPECT_EQ(gif.frames[1].delayCentis, 10);
  EXPECT_TRUE(Same(gif.frames[1].canvas, second));
}

// At 60 frames a second some frames would last one centisecond, which players stretch to ten:
// such a frame gives way to the next, and every written frame ends within half a centisecond of the
// virtual time its screen was replaced.
TEST_F(GifRecorderTest, FramesAtSixtyAFrameKeepTheVirtualTime) {
  std::vector<Surface> screens(60, Pattern());
  std::vector<Shown> frames;
  for (int i = 0; i < 60; ++i) {
    FillBox(screens[i], {10 * i, 200, 40, 40}, 255);
    frames.push_back({&screens[i], i * 1'000'000'000LL / 60});
  }
  const AnimatedGif gif = Record(frames, 1000 * Ms);
  EXPECT_EQ(gif.TotalCentis(), 100);
  std::int64_t end = 0;
  for (std::size_t k = 0; k < gif.frames.size(); ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    EXPECT_GE(gif.frames[k].delayCentis, GifRecorder::MinimumDelayCentis);
    EXPECT_LE(gif.frames[k].delayCentis, 3);  // Only a frame too short to keep gives way.
    end += gif.frames[k].delayCentis;
    const VirtualNanos justBefore = end * 10 * Ms - 5 * Ms - 1;
    std::size_t shown = 0;
    while (shown + 1 < frames.size() && frames[shown + 1].when <= justBefore) ++shown;
    EXPECT_TRUE(Same(gif.frames[k].canvas, screens[shown])) << "expected screen " << shown;
  }
}

TEST_F(GifRecorderTest, AFrameLongerThanTheDelayFieldIsSplitAndKeepsItsTime) {
  const Surface first = Pattern();
  Surface second = first;
  FillBox(second, {300, 300, 10, 10}, 7);
  const VirtualNanos longWait = 700'000 * Ms;  // 70000 cs, more than 65535.
  const AnimatedGif gif = Record({{&first, 0}, {&second, longWait}}, longWait + 1000 * Ms);
  ASSERT_EQ(gif.frames.size(), 3u);
  EXPECT_EQ(gif.frames[0].delayCentis, 35000);
  EXPECT_EQ(gif.frames[1].delayCentis, 35000);
  EXPECT_EQ(gif.frames[1].box, (ScreenBox{0, 0, 1, 1}));
  EXPECT_TRUE(Same(gif.frames[1].canvas, first));
  EXPECT_EQ(gif.frames[2].delayCentis, 100);
  EXPECT_TRUE(Same(gif.frames[2].canvas, second));
}

TEST_F(GifRecorderTest, ABriefChangeThatIsUndoneLeavesOnlyItsTime) {
  const Surface first = Pattern();
  Surface blink = first;
  FillBox(blink, {50, 50, 5, 5}, 255);
  const AnimatedGif gif = Record({{&first, 0}, {&blink, 200 * Ms}, {&first, 205 * Ms}}, 400 * Ms);
  ASSERT_EQ(gif.frames.size(), 2u);
  EXPECT_EQ(gif.frames[0].delayCentis, 20);
  EXPECT_EQ(gif.frames[1].delayCentis, 20);
  EXPECT_TRUE(Same(gif.frames[1].canvas, first));
  EXPECT_EQ(gif.TotalCentis(), 40);
}

// Frames stream to a file beside the final name, which appears only when the recording is whole.
TEST_F(GifRecorderTest, FramesReachTheFileBeforeFinish) {
  std::string error;
  std::unique_ptr<GifRecorder> recorder = GifRecorder::Open(Path(), error);
  ASSERT_NE(recorder, nullptr) << error;
  const Surface first = Noise(1);
  const Surface second = Noise(2);
  const Surface third = Noise(3);
  FrameChanges changes;
  Add(*recorder, changes, first, 0);
  Add(*recorder, changes, second, 100 * Ms);
  Add(*recorder, changes, third, 200 * Ms);
  // Two noise screens are written by now; far more than any buffer would hold back.
  EXPECT_FALSE(std::filesystem::exists(Path()));
  std::uintmax_t streamed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(directory_)) streamed += entry.file_size();
  EXPECT_GT(streamed, 2 * first.Size() * 9 / 10);
  EXPECT_TRUE(recorder->Finish(changes.Last(), 300 * Ms, error)) << error;
  const AnimatedGif gif = ReadAnimatedGif(Path());
  ASSERT_EQ(gif.frames.size(), 3u);
  EXPECT_TRUE(Same(gif.frames[2].canvas, third));
}

TEST_F(GifRecorderTest, AMissingDirectoryIsAnErrorAtOpen) {
  std::string error;
  const std::filesystem::path path = directory_ / "missing" / "run.gif";
  EXPECT_EQ(GifRecorder::Open(path, error), nullptr);
  EXPECT_EQ(error, "cannot record '" + path.string() + "': No such file or directory");
}

TEST_F(GifRecorderTest, AFullDiskIsAnErrorAtFinish) {
  std::string error;
  std::unique_ptr<GifRecorder> recorder = GifRecorder::Open("/dev/full", error);
  ASSERT_NE(recorder, nullptr) << error;  // The header is still in the stream's buffer.
  const Surface first = Noise(1);
  const Surface second = Noise(2);
  FrameChanges changes;
  Add(*recorder, changes, first, 0);
  Add(*recorder, changes, second, 100 * Ms);
  Add(*recorder, changes, first, 200 * Ms);
  EXPECT_FALSE(recorder->Finish(changes.Last(), 300 * Ms, error));
  EXPECT_EQ(error, "cannot record '/dev/full': No space left on device");
}

}  // namespace
}  // namespace platform
