// Sixel images decode back to exactly the indices they were made from, with the palette's
// colours in their registers, whatever the size and however the colours lie.
#include "platform/display/terminal/sixel_encoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using platform::DefaultPalette;
using platform::SixelEncoder;

struct DecodedSixel {
  int width = 0, height = 0;
  std::vector<int> pixels;              // -1 where no sixel set the pixel.
  std::vector<std::vector<int>> colors;  // Register number -> {r, g, b} in percent.
};

int Number(const std::string& text, std::size_t& at) {
  int n = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') n = n * 10 + (text[at++] - '0');
  return n;
}

// A plain decoder of the subset a sixel image needs; it fails the test on anything else.
DecodedSixel Decode(const std::string& text) {
  DecodedSixel image;
  image.colors.assign(256, {});
  std::size_t at = text.find('q');
  EXPECT_EQ(text.substr(0, 2), "\x1bP");
  EXPECT_NE(at, std::string::npos);
  ++at;
  EXPECT_EQ(text[at++], '"');
  EXPECT_EQ(Number(text, at), 1);
  ++at;
  EXPECT_EQ(Number(text, at), 1);
  ++at;
  image.width = Number(text, at);
  ++at;
  image.height = Number(text, at);
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, -1);
  int color = 0, x = 0, y = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '\x1b') {
      EXPECT_EQ(text.substr(at), "\x1b\\");
      break;
    }
    ++at;
    int repeat = 1;
    char sixel = c;
    if (c == '#') {
      color = Number(text, at);
      if (text[at] == ';') {
        ++at;
        EXPECT_EQ(Number(text, at), 2);
        std::vector<int> rgb;
        for (int k = 0; k < 3; ++k) {
          EXPECT_EQ(text[at++], ';');
          rgb.push_back(Number(text, at));
        }
        image.colors[color] = rgb;
      }
      continue;
    }
    if (c == '$') {
      x = 0;
      continue;
    }
    if (c == '-') {
      x = 0;
      y += 6;
      continue;
    }
    if (c == '!') {
      repeat = Number(text, at);
      sixel = text[at++];
    }
    if (sixel < '?' || sixel > '~') {
      ADD_FAILURE() << "unexpected byte " << int{sixel};
      return image;
    }
    const int bits = sixel - '?';
    for (int k = 0; k < repeat; ++k, ++x) {
      for (int row = 0; row < 6; ++row) {
        if (!(bits & (1 << row))) continue;
        if (x >= image.width || y + row >= image.height) {
          ADD_FAILURE() << "pixel outside the image at " << x << "," << y + row;
          continue;
        }
        image.pixels[static_cast<std::size_t>(y + row) * image.width + x] = color;
      }
    }
  }
  return image;
}

struct PictureCase {
  const char* name;
  int width, height;
  int colors;    // Random colours from 0 to colors - 1 ...
  int blockSize;  // ... in blocks of this size.
};

const std::vector<PictureCase> Pictures = {
    {"one_pixel", 1, 1, 256, 1},         {"less_than_a_band", 9, 5, 256, 1},
    {"exactly_one_band", 13, 6, 3, 1},   {"every_colour_scattered", 97, 41, 256, 1},
    {"flat_runs", 200, 37, 4, 16},       {"two_colours_per_column", 64, 12, 2, 1},
    {"long_runs_of_one_colour", 640, 24, 1, 1},
};

TEST(SixelEncoder, DecodesToTheSameIndicesWithThePalettesColours) {
  std::mt19937 random(7);
  SixelEncoder encoder;  // One encoder for every case: nothing may carry over from the last image.
  for (const PictureCase& c : Pictures) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width) * c.height);
    for (int by = 0; by < c.height; by += c.blockSize) {
      for (int bx = 0; bx < c.width; bx += c.blockSize) {
        const auto color = static_cast<std::uint8_t>(random() % c.colors);
        for (int y = by; y < std::min(by + c.blockSize, c.height); ++y) {
          for (int x = bx; x < std::min(bx + c.blockSize, c.width); ++x) pixels[y * c.width + x] = color;
        }
      }
    }
    std::string out;
    encoder.Encode(pixels.data(), c.width, c.height, DefaultPalette(), out);
    const DecodedSixel image = Decode(out);
    ASSERT_EQ(image.width, c.width) << c.name;
    ASSERT_EQ(image.height, c.height) << c.name;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      ASSERT_EQ(image.pixels[i], pixels[i]) << c.name << " pixel " << i % c.width << "," << i / c.width;
      const platform::Rgb rgb = DefaultPalette()[pixels[i]];
      const std::vector<int> expected = {(rgb.r * 100 + 127) / 255, (rgb.g * 100 + 127) / 255, (rgb.b * 100 + 127) / 255};
      ASSERT_EQ(image.colors[pixels[i]], expected) << c.name << " colour " << int{pixels[i]};
    }
  }
}

// Only the colours drawn with are defined: a chart-like image with few colours stays small.
TEST(SixelEncoder, DefinesOnlyTheColoursItUses) {
  std::vector<std::uint8_t> pixels(60 * 12, 0);
  for (int x = 30; x < 60; ++x) pixels[x] = 40;
  std::string out;
  SixelEncoder().Encode(pixels.data(), 60, 12, DefaultPalette(), out);
  int definitions = 0;
  for (std::size_t at = out.find(";2;"); at != std::string::npos; at = out.find(";2;", at + 1)) ++definitions;
  EXPECT_EQ(definitions, 2);
  EXPECT_FALSE(out.ends_with("-\x1b\\")) << "a line feed after the last band moves the cursor a band further";
  EXPECT_LT(out.size(), 80u) << out;
}

}  // namespace
