// The picture at its shown size: whole factors repeat every pixel alike, the box a change covers
// holds exactly the picture pixels that show the changed screen pixels, and below 1x thin lines and
// the pixels of letters are kept, in their own colours.
#include "platform/display/terminal/picture_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using platform::PictureScale;
using platform::PixelBox;
using platform::ScreenBox;
using platform::ScreenHeight;
using platform::ScreenWidth;
using platform::Surface;

Surface RandomScreen(unsigned seed) {
  std::mt19937 random(seed);
  Surface screen;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) screen.Set(x, y, static_cast<std::uint8_t>(random()));
  }
  return screen;
}

std::vector<std::uint8_t> ScaleAll(const PictureScale& scale, const Surface& screen) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(scale.Width()) * scale.Height());
  scale.Scale(screen, {0, 0, scale.Width(), scale.Height()}, pixels.data());
  return pixels;
}

TEST(PictureScale, WholeFactorRepeatsEveryPixelAlike) {
  const Surface screen = RandomScreen(1);
  const PictureScale scale(1600, 1200);
  const std::vector<std::uint8_t> pixels = ScaleAll(scale, screen);
  for (int y = 0; y < 1200; ++y) {
    for (int x = 0; x < 1600; ++x) ASSERT_EQ(pixels[y * 1600 + x], screen.At(x / 2, y / 2)) << x << "," << y;
  }
}

// Marking the changed screen pixels and scaling shows where they went: Covering must be exactly
// the bounding box of the marked picture pixels, and a box scaled alone equals that part of the whole.
TEST(PictureScale, CoveringBoxHoldsExactlyThePixelsThatShowTheChange) {
  const std::vector<std::pair<int, int>> sizes = {{1108, 831}, {1000, 750}, {800, 600}, {600, 450},
                                                  {480, 360}, {416, 312}, {1600, 1200}};
  const std::vector<ScreenBox> boxes = {{0, 0, 1, 1}, {799, 599, 1, 1}, {123, 45, 67, 89}, {1, 1, 1, 1}, {0, 0, 800, 600}};
  const Surface screen = RandomScreen(2);
  for (const auto& [width, height] : sizes) {
    const PictureScale scale(width, height);
    const std::vector<std::uint8_t> whole = ScaleAll(scale, screen);
    for (const ScreenBox& box : boxes) {
      Surface marked;
      for (int y = box.top; y < box.top + box.height; ++y) {
        for (int x = box.left; x < box.left + box.width; ++x) marked.Set(x, y, 1);
      }
      const std::vector<std::uint8_t> shown = ScaleAll(scale, marked);
      int left = width, top = height, right = -1, bottom = -1;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          if (!shown[y * width + x]) continue;
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
      }
      const PixelBox expected = right < 0 ? PixelBox{} : PixelBox{left, top, right - left + 1, bottom - top + 1};
      const PixelBox covering = scale.Covering(box);
      ASSERT_EQ(covering.Empty(), expected.Empty()) << width << "x" << height << " box at " << box.left << "," << box.top;
      if (expected.Empty()) continue;
      ASSERT_EQ(covering, expected) << width << "x" << height << " box at " << box.left << "," << box.top;
      std::vector<std::uint8_t> part(static_cast<std::size_t>(covering.width) * covering.height);
      scale.Scale(screen, covering, part.data());
      for (int y = 0; y < covering.height; ++y) {
        for (int x = 0; x < covering.width; ++x) {
          ASSERT_EQ(part[y * covering.width + x], whole[(covering.top + y) * width + covering.left + x]);
        }
      }
    }
  }
}

// Below 1x every one-pixel line, across or down, at every place on the screen, shows as a whole
// line of the picture in its colour; nearest-pixel sampling loses those between sampled rows.
TEST(PictureScale, BelowOneTimesEveryOnePixelLineShowsWhole) {
  for (const auto& [width, height] : std::vector<std::pair<int, int>>{{396, 297}, {600, 450}, {200, 150}, {100, 75}}) {
    const PictureScale scale(width, height);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width)), column(static_cast<std::size_t>(height));
    for (int y = 0; y < ScreenHeight; ++y) {
      Surface screen;
      for (int x = 0; x < ScreenWidth; ++x) screen.Set(x, y, 38);
      const PixelBox covering = scale.Covering({0, y, ScreenWidth, 1});
      ASSERT_EQ(covering.height, 1) << width << "x" << height << " row " << y;
      scale.Scale(screen, covering, row.data());
      ASSERT_EQ(std::count(row.begin(), row.end(), 38), width) << width << "x" << height << " row " << y;
    }
    for (int x = 0; x < ScreenWidth; ++x) {
      Surface screen;
      for (int y = 0; y < ScreenHeight; ++y) screen.Set(x, y, 40);
      const PixelBox covering = scale.Covering({x, 0, 1, ScreenHeight});
      ASSERT_EQ(covering.width, 1) << width << "x" << height << " column " << x;
      scale.Scale(screen, covering, column.data());
      ASSERT_EQ(std::count(column.begin(), column.end(), 40), height) << width << "x" << height << " column " << x;
    }
  }
}

// At half size or more a picture pixel stands for at most 2x2 screen pixels (a few 3x2 and
// 2x3), so no lit pixel of a sparse drawing such as text may vanish: the picture pixel it falls
// in is lit too.
TEST(PictureScale, AtHalfSizeNoLitPixelOfASparseDrawingIsLost) {
  std::mt19937 random(3);
  Surface screen;
  std::uniform_int_distribution<int> column(0, ScreenWidth - 1), row(0, ScreenHeight - 1), color(1, 255);
  for (int i = 0; i < 20000; ++i) screen.Set(column(random), row(random), static_cast<std::uint8_t>(color(random)));
  for (const auto& [width, height] : std::vector<std::pair<int, int>>{{396, 297}, {480, 360}, {700, 525}}) {
    const PictureScale scale(width, height);
    const std::vector<std::uint8_t> pixels = ScaleAll(scale, screen);
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) {
        if (screen.At(x, y) == 0) continue;
        const PixelBox at = scale.Covering({x, y, 1, 1});
        ASSERT_EQ(at.width * at.height, 1);
        ASSERT_NE(pixels[at.top * width + at.left], 0) << width << "x" << height << ": " << x << "," << y << " lost";
      }
    }
  }
}

// One picture pixel from a box of screen pixels: the rule, case by case.
TEST(PictureScale, ABoxShowsItsMostCommonLitColourWhereLitPixelsCoverAnEighthOfIt) {
  struct BoxCase {
    const char* what;
    int width, height;                      // The picture's size, which sets the box's.
    std::vector<std::uint8_t> box;          // The box's pixels, row by row, from the screen's corner.
    std::uint8_t shown;
  };
  const std::vector<BoxCase> cases = {
      {"all background", 400, 300, {0, 0, 0, 0}, 0},
      {"one lit pixel of four", 400, 300, {0, 0, 0, 9}, 9},
      {"the most common lit colour", 400, 300, {7, 5, 0, 5}, 5},
      {"equals: the lowest index", 400, 300, {7, 5, 0, 0}, 5},
      {"lit beats a larger background", 400, 300, {0, 0, 0, 12}, 12},
      {"uniform", 400, 300, {33, 33, 33, 33}, 33},
      {"one lit pixel of sixteen: too little", 200, 150, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 44}, 0},
      {"two lit pixels of sixteen: an eighth", 200, 150, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 44, 45}, 44},
  };
  for (const BoxCase& c : cases) {
    const int side = ScreenWidth / c.width;
    ASSERT_EQ(c.box.size(), static_cast<std::size_t>(side * side)) << c.what;
    Surface screen;
    for (int i = 0; i < side * side; ++i) screen.Set(i % side, i / side, c.box[i]);
    const PictureScale scale(c.width, c.height);
    std::uint8_t shown = 255;
    scale.Scale(screen, {0, 0, 1, 1}, &shown);
    EXPECT_EQ(shown, c.shown) << c.what;
  }
}

}  // namespace
