// The window surface's own scaling: exact blocks at whole factors, crisp blocks with smoothed
// edges for sharp scaling, and partial updates that match a whole redraw.
#include "platform/display/window/picture_scaler.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace {

using platform::PlacePicture;
using platform::PackColors;
using platform::PicturePlacement;
using platform::PictureScaler;
using platform::ScaleChoice;
using platform::ScreenBox;
using platform::ScreenHeight;
using platform::ScreenWidth;
using platform::Surface;

const platform::PackedColors& Colors() {
  static const platform::PackedColors colors = PackColors(platform::DefaultPalette());
  return colors;
}

void FillRandomly(Surface& screen, std::mt19937& random, const ScreenBox& box = platform::WholeScreen) {
  for (int y = box.top; y < box.top + box.height; ++y) {
    for (int x = box.left; x < box.left + box.width; ++x) screen.Set(x, y, static_cast<std::uint8_t>(random()));
  }
}

// The placement's place drawn whole.
std::vector<std::uint32_t> DrawWhole(const PictureScaler& scaler, const Surface& screen) {
  const PicturePlacement& placement = scaler.Placement();
  std::vector<std::uint32_t> place(static_cast<std::size_t>(placement.width) * placement.height, 0xDEADBEEF);
  scaler.Draw(screen, Colors(), {0, 0, placement.width, placement.height}, place.data(), placement.width);
  return place;
}

TEST(PictureScaler, WholeFactorsRepeatEveryPixelInASquareBlock) {
  std::mt19937 random(1);
  Surface screen;
  FillRandomly(screen, random);
  for (const int factor : {1, 2, 3}) {
    const PictureScaler scaler(PlacePicture(ScreenWidth * factor, ScreenHeight * factor, ScaleChoice::Sharp));
    const std::vector<std::uint32_t> place = DrawWhole(scaler, screen);
    std::size_t wrong = 0;
    for (int y = 0; y < ScreenHeight * factor; ++y) {
      for (int x = 0; x < ScreenWidth * factor; ++x) {
        wrong += place[static_cast<std::size_t>(y) * ScreenWidth * factor + x] != Colors()[screen.At(x / factor, y / factor)];
      }
    }
    EXPECT_EQ(wrong, 0u) << "factor " << factor;
    EXPECT_EQ(scaler.PlaceOf({10, 20, 30, 40}), (ScreenBox{10 * factor, 20 * factor, 30 * factor, 40 * factor}));
  }
}

// Two colours side by side, the boundary at column 400: a row of the place must show the first
// colour, then at most one column mixing the two where the boundary falls, then the second.
TEST(PictureScaler, SharpScalingBlendsOnlyAtTheEdgesOfBlocks) {
  Surface screen;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) screen.Set(x, y, x < 400 ? 15 : 1);  // White, then blue.
  }
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{1440, 1080}, Case{1000, 750}, Case{2000, 1500}, Case{400, 300}}) {
    const PictureScaler scaler(PlacePicture(c.width, c.height, ScaleChoice::Sharp));
    ASSERT_TRUE(scaler.Placement().smooth);
    const std::vector<std::uint32_t> place = DrawWhole(scaler, screen);
    for (const int y : {0, c.height / 2, c.height - 1}) {
      const std::uint32_t* row = place.data() + static_cast<std::size_t>(y) * c.width;
      int mixed = 0;
      int lastWhite = -1, firstBlue = c.width;
      for (int x = 0; x < c.width; ++x) {
        if (row[x] == Colors()[15]) lastWhite = x;
        else if (row[x] == Colors()[1]) firstBlue = std::min(firstBlue, x);
        else ++mixed;
      }
      EXPECT_LE(mixed, 1) << c.width << "x" << c.height;
      EXPECT_EQ(firstBlue - lastWhite - 1, mixed) << c.width << "x" << c.height;  // In one run, at the boundary.
      EXPECT_NEAR(lastWhite + 1, c.width / 2, 1) << c.width << "x" << c.height;
    }
  }
}

TEST(PictureScaler, NearestScalingShowsOnlyScreenColours) {
  Surface screen;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) screen.Set(x, y, (x + y) % 2 ? 40 : 2);
  }
  const PictureScaler scaler(PlacePicture(1920, 1080, ScaleChoice::Nearest));
  ASSERT_FALSE(scaler.Placement().smooth);
  const std::vector<std::uint32_t> place = DrawWhole(scaler, screen);
  const std::set<std::uint32_t> shown(place.begin(), place.end());
  EXPECT_EQ(shown, (std::set<std::uint32_t>{Colors()[2], Colors()[40]}));
}

// What the surface path relies on for sending only the changed box: drawing PlaceOf(box) alone
// after a change inside box gives exactly the place drawn whole from the new screen.
TEST(PictureScaler, DrawingThePlaceOfAChangedBoxMatchesAWholeRedraw) {
  struct Case {
    int width, height;
    ScaleChoice scale;
  };
  const Case placements[] = {{800, 600, ScaleChoice::Sharp},    {1600, 1200, ScaleChoice::Sharp},
                          {1440, 1080, ScaleChoice::Sharp},  {1000, 750, ScaleChoice::Sharp},
                          {400, 300, ScaleChoice::Sharp},    {1440, 1080, ScaleChoice::Nearest},
                          {2400, 1800, ScaleChoice::Integer}};
  const ScreenBox boxes[] = {{0, 0, 1, 1}, {799, 599, 1, 1}, {399, 299, 2, 2}, {123, 45, 67, 89}, {0, 300, 800, 1},
                             {517, 0, 1, 600}};
  std::mt19937 random(7);
  for (const Case& c : placements) {
    const PictureScaler scaler(PlacePicture(c.width, c.height, c.scale));
    const PicturePlacement& placement = scaler.Placement();
    for (const ScreenBox& box : boxes) {
      Surface screen;
      FillRandomly(screen, random);
      std::vector<std::uint32_t> place = DrawWhole(scaler, screen);
      FillRandomly(screen, random, box);
      const ScreenBox part = scaler.PlaceOf(box);
      ASSERT_FALSE(part.Empty());
      scaler.Draw(screen, Colors(), part, place.data() + static_cast<std::ptrdiff_t>(part.top) * placement.width + part.left,
                  placement.width);
      EXPECT_EQ(place, DrawWhole(scaler, screen))
          << c.width << "x" << c.height << " box " << box.left << "," << box.top << " " << box.width << "x" << box.height;
    }
  }
}

}  // namespace
