// Where the picture goes in the window and how it is scaled.
#include "platform/display/window/picture_placement.h"

#include <gtest/gtest.h>

namespace {

using platform::PlacePicture;
using platform::PicturePlacement;
using platform::ScaleChoice;

struct PlacementCase {
  int width, height;
  ScaleChoice scale;
  PicturePlacement expected;
};

TEST(PicturePlacement, KeepsFourToThreeCentredWithTheChosenScaling) {
  const PlacementCase cases[] = {
      // Exact multiples: one nearest-neighbour step whatever the choice, so blocks are square.
      {800, 600, ScaleChoice::Sharp, {0, 0, 800, 600, 1, false}},
      {1600, 1200, ScaleChoice::Sharp, {0, 0, 1600, 1200, 1, false}},
      {1920, 1200, ScaleChoice::Sharp, {160, 0, 1600, 1200, 1, false}},
      // Fractional sizes: sharp upscales by the next whole factor, then smooths down.
      {1920, 1080, ScaleChoice::Sharp, {240, 0, 1440, 1080, 2, true}},
      {1000, 1000, ScaleChoice::Sharp, {0, 125, 1000, 750, 2, true}},
      {400, 400, ScaleChoice::Sharp, {0, 50, 400, 300, 1, true}},
      {1920, 1080, ScaleChoice::Nearest, {240, 0, 1440, 1080, 1, false}},
      // Integer: whole multiples only, black borders around.
      {1920, 1080, ScaleChoice::Integer, {560, 240, 800, 600, 1, false}},
      {2560, 1440, ScaleChoice::Integer, {480, 120, 1600, 1200, 1, false}},
      {400, 400, ScaleChoice::Integer, {0, 50, 400, 300, 1, false}},  // Smaller than 1x: fit.
  };
  for (const PlacementCase& c : cases) {
    const PicturePlacement got = PlacePicture(c.width, c.height, c.scale);
    EXPECT_EQ(got.x, c.expected.x) << c.width << "x" << c.height;
    EXPECT_EQ(got.y, c.expected.y) << c.width << "x" << c.height;
    EXPECT_EQ(got.width, c.expected.width) << c.width << "x" << c.height;
    EXPECT_EQ(got.height, c.expected.height) << c.width << "x" << c.height;
    EXPECT_EQ(got.upscale, c.expected.upscale) << c.width << "x" << c.height;
    EXPECT_EQ(got.smooth, c.expected.smooth) << c.width << "x" << c.height;
  }
}

// A picture shown at a size the page measured, a device pixel off 4:3 as often as not.
TEST(PicturePlacement, SharpRuleForAnExactSize) {
  struct Case {
    int width, height, upscale;
    bool smooth;
  };
  for (const Case& c : {Case{800, 600, 1, false}, Case{2400, 1800, 1, false}, Case{1170, 877, 2, true},
                        Case{1170, 878, 2, true}, Case{1600, 1199, 2, true}, Case{1601, 1201, 3, true},
                        Case{390, 292, 1, true}, Case{7000, 5250, 8, true}}) {
    const PicturePlacement got = platform::SharpPlacement(c.width, c.height);
    EXPECT_EQ(got.x, 0) << c.width << "x" << c.height;
    EXPECT_EQ(got.y, 0) << c.width << "x" << c.height;
    EXPECT_EQ(got.width, c.width) << c.width << "x" << c.height;
    EXPECT_EQ(got.height, c.height) << c.width << "x" << c.height;
    EXPECT_EQ(got.upscale, c.upscale) << c.width << "x" << c.height;
    EXPECT_EQ(got.smooth, c.smooth) << c.width << "x" << c.height;
  }
}

TEST(PicturePlacement, FirstWindowIsTheLargestMultipleThatFitsComfortably) {
  struct Case {
    int desktopWidth, desktopHeight, width, height;
  };
  for (const Case& c : {Case{1920, 1080, 800, 600}, Case{1920, 1440, 1600, 1200}, Case{3840, 2160, 2400, 1800},
                        Case{800, 600, 720, 540}, Case{1024, 768, 800, 600}}) {
    int width = 0, height = 0;
    platform::InitialWindowSize(c.desktopWidth, c.desktopHeight, width, height);
    EXPECT_EQ(width, c.width) << c.desktopWidth << "x" << c.desktopHeight;
    EXPECT_EQ(height, c.height) << c.desktopWidth << "x" << c.desktopHeight;
  }
}

}  // namespace
