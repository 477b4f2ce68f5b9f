// The picture at its shown size: whole factors repeat every pixel alike, and the box a change
// covers holds exactly the picture pixels that show the changed screen pixels.
#include "platform/display/terminal/picture_scale.h"

#include <gtest/gtest.h>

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
  const std::vector<std::pair<int, int>> sizes = {{1108, 831}, {1000, 750}, {800, 600}, {480, 360}, {1600, 1200}};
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

}  // namespace
