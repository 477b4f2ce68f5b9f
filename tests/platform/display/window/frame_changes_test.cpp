// The changed box a front end sends on: whole at first and after Forget, then only differences.
#include "platform/display/window/frame_changes.h"

#include <gtest/gtest.h>

namespace {

using platform::ScreenBox;

TEST(FrameChanges, FirstFrameIsWholeThenOnlyTheChangedBox) {
  platform::FrameChanges changes;
  platform::Surface screen;
  EXPECT_EQ(changes.Take(screen), platform::WholeScreen);
  EXPECT_TRUE(changes.Take(screen).Empty());
  screen.Set(10, 20, 5);
  screen.Set(30, 25, 6);
  EXPECT_EQ(changes.Take(screen), (ScreenBox{10, 20, 21, 6}));
  EXPECT_EQ(changes.Shown().At(30, 25), 6);
  EXPECT_TRUE(changes.Take(screen).Empty());
  changes.Forget();
  EXPECT_EQ(changes.Take(screen), platform::WholeScreen);
}

}  // namespace
