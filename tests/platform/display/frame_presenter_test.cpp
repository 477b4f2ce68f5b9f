// The presenter hands the display a frame only when the screen was drawn on, each with the box of
// what changed, read from the platform's copy.
#include "platform/display/frame_presenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

class RecordingFrontEnd final : public FrontEnd {
 public:
  struct Shown {
    ScreenBox changed;
    bool paletteChanged;
    const Surface* screen;
    std::uint8_t firstPixel;
  };
  std::string_view Name() const override { return "recording"; }
  bool Open(std::string&) override { return true; }
  void Close() override {}
  bool RealTime() const override { return true; }
  void ShowStatus(std::string_view status) override { statuses.emplace_back(status); }
  void Present(const Frame& frame) override {
    frames.push_back({frame.changed, frame.paletteChanged, &frame.screen, frame.screen.At(0, 0)});
  }
  void Poll(InputSink&) override {}
  void WaitUntil(InputSink&, WallClock::time_point) override {}

  std::vector<Shown> frames;
  std::vector<std::string> statuses;
};

TEST(FramePresenter, FramesOnlyWhenDrawnEachWithWhatChanged) {
  RecordingFrontEnd display;
  Surface screen;
  std::uint64_t drawings = 0;
  FramePresenter presenter(display, screen, drawings);
  presenter.Start();
  ASSERT_EQ(display.frames.size(), 1u) << "graphics mode opened: the cleared screen is shown";
  EXPECT_EQ(display.frames[0].changed, WholeScreen);
  EXPECT_TRUE(display.frames[0].paletteChanged);
  EXPECT_NE(display.frames[0].screen, &screen) << "the display must get a copy the program cannot draw on";

  presenter.PresentIfDrawn();
  EXPECT_EQ(display.frames.size(), 1u) << "nothing drawn, nothing presented";

  screen.Set(40, 30, 7);
  ++drawings;
  EXPECT_TRUE(presenter.Drawn());
  presenter.PresentIfDrawn();
  ASSERT_EQ(display.frames.size(), 2u);
  EXPECT_EQ(display.frames[1].changed, (ScreenBox{40, 30, 1, 1}));
  EXPECT_FALSE(display.frames[1].paletteChanged);
  EXPECT_FALSE(presenter.Drawn());

  ++drawings;  // Drawn over with the same colours: a frame, but an empty box.
  presenter.PresentIfDrawn();
  ASSERT_EQ(display.frames.size(), 3u);
  EXPECT_TRUE(display.frames[2].changed.Empty());

  presenter.Start();  // Opened again: whole, though nothing was drawn.
  ASSERT_EQ(display.frames.size(), 4u);
  EXPECT_EQ(display.frames[3].changed, WholeScreen);
}

TEST(FramePresenter, ShowsTheStatusOnTheDisplay) {
  RecordingFrontEnd display;
  Surface screen;
  std::uint64_t drawings = 0;
  FramePresenter presenter(display, screen, drawings);
  presenter.ShowStatus("speed 2x");
  EXPECT_EQ(display.statuses, std::vector<std::string>{"speed 2x"});
}

}  // namespace
}  // namespace platform
