// A headless run recorded as a GIF: its frames are what the program showed, in virtual time.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/demo_directory.h"
#include "support/gif_reader.h"
#include "support/png_reader.h"
#include "support/run_binary.h"
#include "support/test_platform.h"

namespace {

using testing_support::AnimatedGif;
using testing_support::BinaryRun;
using testing_support::GifFrame;

class Recording : public testing_support::DemoDirectoryTest {
 protected:
  bool HasFrameEqualTo(const AnimatedGif& gif, const std::string& snapshot) {
    const testing_support::IndexedImage image = testing_support::ReadIndexedPng(directory_ / snapshot);
    return std::any_of(gif.frames.begin(), gif.frames.end(),
                       [&](const GifFrame& frame) { return frame.canvas == image.pixels; });
  }

};

TEST_F(Recording, FramesDecodeToTheSnapshotsAndLastAsLongAsTheRun) {
  // Still pictures held for a while (a headless wait takes no time, and a frame shown for no time
  // is not recorded), 2 s of sprites, then The End for its 250 ms.
  const BinaryRun run = testing_support::RunDemo(
      directory_, {{"DROMB_VIDEO", "headless"},
                   {"DROMB_RECORD", "run.gif"},
                   {"DROMB_SCRIPT", "wait shot:menu.png +500 b wait shot:chart.png +500 x e +2000 wait q +100 shot:end.png"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const AnimatedGif gif = testing_support::ReadAnimatedGif(directory_ / "run.gif");
  EXPECT_EQ(gif.width, 800);
  EXPECT_EQ(gif.height, 600);
  EXPECT_TRUE(gif.loopsForever);
  ASSERT_GT(gif.frames.size(), 20u);  // The sprites move in many frames.
  EXPECT_TRUE(HasFrameEqualTo(gif, "menu.png"));
  EXPECT_TRUE(HasFrameEqualTo(gif, "chart.png"));
  EXPECT_EQ(gif.frames.back().canvas, testing_support::ReadIndexedPng(directory_ / "end.png").pixels);
  // The sprite movement alone lasts seconds of virtual time; the whole run is longer still.
  EXPECT_GT(gif.TotalCentis(), 400);
}

TEST_F(Recording, TheSameRunRecordsTheSameFile) {
  const testing_support::Environment environment = {
      {"DROMB_VIDEO", "headless"}, {"DROMB_SEED", "7"}, {"DROMB_RECORD", "run.gif"}, {"DROMB_SCRIPT", "e wait q"}};
  ASSERT_EQ(testing_support::RunDemo(directory_, environment).exitCode, 0);
  std::filesystem::rename(directory_ / "run.gif", directory_ / "first.gif");
  ASSERT_EQ(testing_support::RunDemo(directory_, environment).exitCode, 0);
  const AnimatedGif first = testing_support::ReadAnimatedGif(directory_ / "first.gif");
  const AnimatedGif second = testing_support::ReadAnimatedGif(directory_ / "run.gif");
  ASSERT_EQ(first.frames.size(), second.frames.size());
  for (std::size_t i = 0; i < first.frames.size(); ++i) {
    EXPECT_EQ(first.frames[i].canvas, second.frames[i].canvas) << "frame " << i;
    EXPECT_EQ(first.frames[i].delayCentis, second.frames[i].delayCentis) << "frame " << i;
  }
}

TEST_F(Recording, AnUnwritableRecordingIsABadSetting) {
  const BinaryRun missing = testing_support::RunDemo(
      directory_, {{"DROMB_VIDEO", "headless"}, {"DROMB_RECORD", "no/such/dir/run.gif"}, {"DROMB_SCRIPT", "q"}});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_TRUE(missing.err.starts_with("dromb-demo: DROMB_RECORD: ")) << missing.err;
  EXPECT_EQ(missing.out, "");
}

}  // namespace
