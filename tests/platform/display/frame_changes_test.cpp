// The changed box the platform hands on with each frame: whole at first and after Forget, then
// only the differences, with the frame kept as it was taken.
#include "platform/display/frame_changes.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(FrameChanges, FirstFrameIsWholeThenOnlyTheChangedBox) {
  FrameChanges changes;
  Surface screen;
  EXPECT_EQ(changes.Take(screen, DefaultPalette(), 0).changed, WholeScreen);
  EXPECT_TRUE(changes.Take(screen, DefaultPalette(), 1).changed.Empty());
  screen.Set(10, 20, 5);
  screen.Set(30, 25, 6);
  EXPECT_EQ(changes.Take(screen, DefaultPalette(), 2).changed, (ScreenBox{10, 20, 21, 6}));
  EXPECT_EQ(changes.Last().At(30, 25), 6);
  EXPECT_TRUE(changes.Take(screen, DefaultPalette(), 3).changed.Empty());
  changes.Forget();
  EXPECT_EQ(changes.Take(screen, DefaultPalette(), 4).changed, WholeScreen);
}

// The frame handed on is the platform's copy: what the program draws next does not reach it.
TEST(FrameChanges, TheFrameStaysAsTakenWhileTheScreenMovesOn) {
  FrameChanges changes;
  Surface screen;
  screen.Set(5, 5, 9);
  const Frame frame = changes.Take(screen, DefaultPalette(), 1);
  screen.Set(5, 5, 10);
  screen.Set(700, 500, 11);
  EXPECT_EQ(frame.screen.At(5, 5), 9);
  EXPECT_EQ(frame.screen.At(700, 500), 0);
  EXPECT_NE(&frame.screen, &screen);
}

TEST(FrameChanges, AFrameIsDueOnlyWhenTheDrawingCountMoved) {
  FrameChanges changes;
  EXPECT_TRUE(changes.DrawnSince(0)) << "the first frame is always due";
  Surface screen;
  changes.Take(screen, DefaultPalette(), 7);
  EXPECT_FALSE(changes.DrawnSince(7));
  EXPECT_TRUE(changes.DrawnSince(8));
  changes.Forget();
  EXPECT_TRUE(changes.DrawnSince(7));
}

// Only the first frame, and one whose palette differs, say that the palette changed: then every
// pixel is redrawn, whatever the box.
TEST(FrameChanges, ANewPaletteRedrawsTheWholeScreen) {
  FrameChanges changes;
  Surface screen;
  const Frame first = changes.Take(screen, DefaultPalette(), 1);
  EXPECT_TRUE(first.paletteChanged);
  EXPECT_FALSE(changes.Take(screen, DefaultPalette(), 2).paletteChanged);
  Palette darker = DefaultPalette();
  darker[1] = {0, 0, 1};
  const Frame redrawn = changes.Take(screen, darker, 3);
  EXPECT_TRUE(redrawn.paletteChanged);
  EXPECT_TRUE(redrawn.changed.Empty());
  EXPECT_EQ(redrawn.Redrawn(), WholeScreen);
  EXPECT_EQ(redrawn.palette[1], (Rgb{0, 0, 1}));
}

}  // namespace
}  // namespace platform
