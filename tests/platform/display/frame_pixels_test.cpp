// ExpandFrame, by each of its paths the processor has, against the plain look-up of every pixel in
// the palette.
#include "platform/display/frame_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <vector>

namespace platform {
namespace {

std::vector<std::uint32_t> Expected(const Surface& screen, const Palette& palette, PixelOrder order = PixelOrder::Xrgb) {
  std::vector<std::uint32_t> pixels(screen.Size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const Rgb c = palette[screen.Data()[i]];
    pixels[i] = order == PixelOrder::Rgba ? PackRgba(c) : PackXrgb(c);
  }
  return pixels;
}

class ExpandFrameByPath : public testing::TestWithParam<ExpansionPath> {
 protected:
  void SetUp() override {
    if (!PathAvailable(GetParam())) GTEST_SKIP() << "this processor or build does not have the path";
  }

  std::vector<std::uint32_t> Expanded(const Surface& screen, const Palette& palette) {
    std::vector<std::uint32_t> pixels(screen.Size(), 0xDEADBEEF);
    platform::ExpandFrameBy(GetParam(), screen, palette, pixels);
    return pixels;
  }
};

// A palette unlike the default, so that a table kept from another palette shows.
Palette ShuffledPalette(unsigned seed) {
  Palette palette;
  std::mt19937 random(seed);
  for (Rgb& c : palette) c = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
  return palette;
}

TEST_P(ExpandFrameByPath, EveryPixelIsItsPaletteColour) {
  Surface noise;
  std::mt19937 random(3);
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) noise.Set(x, y, static_cast<std::uint8_t>(random()));
  }
  EXPECT_EQ(Expanded(noise, DefaultPalette()), Expected(noise, DefaultPalette()));
}

// Outputs that start 4, 8 and 12 bytes past a 16-byte boundary are stored the ordinary way, not
// past the caches: the same pixels, none outside the frame's.
TEST_P(ExpandFrameByPath, AnOutputAtAnyAlignmentGetsTheSamePixels) {
  Surface noise;
  std::mt19937 random(9);
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) noise.Set(x, y, static_cast<std::uint8_t>(random()));
  }
  const std::vector<std::uint32_t> expected = Expected(noise, DefaultPalette());
  for (std::size_t skip = 1; skip < 4; ++skip) {
    std::vector<std::uint32_t> buffer(noise.Size() + 8, 0xDEADBEEF);
    std::uint32_t* first = buffer.data() + (4 - reinterpret_cast<std::uintptr_t>(buffer.data()) / 4 % 4) % 4 + skip;
    platform::ExpandFrameBy(GetParam(), noise, DefaultPalette(), std::span(first, noise.Size()));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), first)) << "skip " << skip;
    EXPECT_EQ(first[-1], 0xDEADBEEF);
    EXPECT_EQ(first[noise.Size()], 0xDEADBEEF);
  }
}

// Blocks of one colour of every length, starting anywhere: the one-colour shortcut must neither
// miss a differing pixel at either end of a block nor spill into the next one.
TEST_P(ExpandFrameByPath, OneColourBlocksAndTheirEdgesComeOutExact) {
  Surface blocks;
  std::mt19937 random(5);
  std::uniform_int_distribution<int> length(1, 40), color(0, 255);
  std::size_t i = 0;
  std::uint8_t* pixels = blocks.Row(0);
  while (i < blocks.Size()) {
    const int run = length(random);
    const auto c = static_cast<std::uint8_t>(color(random));
    for (int k = 0; k < run && i < blocks.Size(); ++k) pixels[i++] = c;
  }
  pixels[blocks.Size() - 1] = 200;  // The last pixel differs from the block before it.
  EXPECT_EQ(Expanded(blocks, DefaultPalette()), Expected(blocks, DefaultPalette()));
  Surface black;
  EXPECT_EQ(Expanded(black, DefaultPalette()), Expected(black, DefaultPalette()));
}

TEST_P(ExpandFrameByPath, AChangedPaletteTakesEffectOnTheNextFrame) {
  Surface screen;
  for (int x = 0; x < 256; ++x) screen.Set(x, 10, static_cast<std::uint8_t>(x));
  const Palette first = ShuffledPalette(1);
  const Palette second = ShuffledPalette(2);
  EXPECT_EQ(Expanded(screen, first), Expected(screen, first));
  EXPECT_EQ(Expanded(screen, second), Expected(screen, second));
  EXPECT_EQ(Expanded(screen, DefaultPalette()), Expected(screen, DefaultPalette()));
}

// Every index through every palette entry in each position of a 64-pixel block, and a tail.
TEST_P(ExpandFrameByPath, EveryIndexComesOutInEveryPositionOfABlock) {
  Surface ramp;
  std::uint8_t* pixels = ramp.Row(0);
  for (std::size_t i = 0; i < ramp.Size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  const Palette palette = ShuffledPalette(3);
  EXPECT_EQ(Expanded(ramp, palette), Expected(ramp, palette));
}

INSTANTIATE_TEST_SUITE_P(Paths, ExpandFrameByPath, testing::Values(ExpansionPath::Portable, ExpansionPath::ByteShuffles),
                         [](const testing::TestParamInfo<ExpansionPath>& path) {
                           return path.param == ExpansionPath::Portable ? "Portable" : "ByteShuffles";
                         });

TEST(ExpandFrame, ThePortablePathIsAlwaysThere) { EXPECT_TRUE(PathAvailable(ExpansionPath::Portable)); }

// The canvas's order, and back: the table kept for one order must not serve the other.
TEST(ExpandFrame, EachPixelOrderGetsItsOwnLayout) {
  Surface screen;
  for (int x = 0; x < ScreenWidth; ++x) screen.Set(x, 3, static_cast<std::uint8_t>(x * 7));
  const Palette palette = ShuffledPalette(4);
  const auto expanded = [&](PixelOrder order) {
    std::vector<std::uint32_t> pixels(screen.Size(), 0xDEADBEEF);
    ExpandFrame(screen, palette, pixels, order);
    return pixels;
  };
  EXPECT_EQ(expanded(PixelOrder::Rgba), Expected(screen, palette, PixelOrder::Rgba));
  EXPECT_EQ(expanded(PixelOrder::Xrgb), Expected(screen, palette, PixelOrder::Xrgb));
  EXPECT_EQ(PackRgba({0x12, 0x34, 0x56}), 0xFF563412u);  // Bytes 12 34 56 FF in memory.
}

}  // namespace
}  // namespace platform
