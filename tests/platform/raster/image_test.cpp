// Image records: where PutImage draws whole, draws nothing, or leaves rows out; the modes.
#include "platform/raster/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace platform {
namespace {

// A w x h record whose pixel (c, r) is 1 + (r * w + c) % 250, so every pixel is told apart.
std::vector<std::uint8_t> Record(int width, int height) {
  std::vector<std::uint8_t> record = {static_cast<std::uint8_t>((width - 1) & 0xFF), static_cast<std::uint8_t>((width - 1) >> 8),
                                      static_cast<std::uint8_t>((height - 1) & 0xFF), static_cast<std::uint8_t>((height - 1) >> 8)};
  for (int i = 0; i < width * height; ++i) record.push_back(static_cast<std::uint8_t>(1 + i % 250));
  return record;
}

struct EdgeCase {
  int x, y;
  int rowsDrawn;  // 0: nothing at all.
  friend void PrintTo(const EdgeCase& c, std::ostream* os) { *os << "at " << c.x << "," << c.y; }
};

class PutImageEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(PutImageEdges, DrawsWholeRowsOrNothing) {
  const EdgeCase& c = GetParam();
  const std::vector<std::uint8_t> record = Record(32, 32);
  Surface surface;
  EXPECT_EQ(DrawImage(surface, c.x, c.y, record, PutMode::Copy), c.rowsDrawn * 32);
  for (int r = 0; r < 32; ++r) {
    for (int col = 0; col < 32; ++col) {
      const long long x = static_cast<long long>(c.x) + col, y = static_cast<long long>(c.y) + r;
      if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) continue;
      const std::uint8_t expected = r < c.rowsDrawn ? record[4 + r * 32 + col] : 0;
      ASSERT_EQ(surface.At(static_cast<int>(x), static_cast<int>(y)), expected) << "row " << r << " column " << col;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sprites, PutImageEdges,
                         ::testing::Values(EdgeCase{768, 350, 32},  // Right side on the last column.
                                           EdgeCase{769, 350, 0},   // One column past: nothing at all.
                                           EdgeCase{801, 350, 0}, EdgeCase{0, 0, 32}, EdgeCase{-1, 200, 0},
                                           EdgeCase{10, -1, 0}, EdgeCase{10, 580, 20},  // Rows 600.. left out.
                                           EdgeCase{10, 599, 1}, EdgeCase{10, 600, 0},
                                           // Where x + width would wrap round past INT_MAX.
                                           EdgeCase{INT_MAX - 30, 350, 0}, EdgeCase{INT_MAX, 0, 0},
                                           EdgeCase{10, INT_MAX, 0}, EdgeCase{INT_MIN, 0, 0}));

// Every width class the copy treats apart (under 8, under 16, 16 to 31, 32, wider), odd and even
// row counts, and rows cut by the bottom edge: each row copied exactly, nothing written beside it.
TEST(DrawImage, CopiesEveryWidthAndRowCountExactly) {
  for (int width : {1, 7, 8, 15, 16, 17, 31, 32, 33, 48, 100}) {
    for (int height : {1, 2, 3, 5}) {
      for (int y : {40, 597}) {
        const std::vector<std::uint8_t> record = Record(width, height);
        Surface surface;
        surface.Fill(251);
        const int rows = std::min(height, ScreenHeight - y);
        ASSERT_EQ(DrawImage(surface, 50, y, record, PutMode::Copy), rows * width);
        for (int py = y - 1; py < std::min(y + height + 1, ScreenHeight); ++py) {
          for (int px = 49; px <= 50 + width; ++px) {
            const bool inside = py >= y && py < y + rows && px >= 50 && px < 50 + width;
            const std::uint8_t expected = inside ? record[4 + (py - y) * width + (px - 50)] : 251;
            ASSERT_EQ(surface.At(px, py), expected) << width << "x" << height << " at y " << y << ": " << px << "," << py;
          }
        }
      }
    }
  }
}

TEST(DrawImage, CopyModeReplacesWithColourZeroToo) {
  std::vector<std::uint8_t> record = Record(2, 1);
  record[4] = 0;
  Surface surface;
  surface.Fill(9);
  DrawImage(surface, 5, 5, record, PutMode::Copy);
  EXPECT_EQ(surface.At(5, 5), 0);
  EXPECT_EQ(surface.At(6, 5), record[5]);
  EXPECT_EQ(surface.At(7, 5), 9);
}

TEST(DrawImage, CombiningModesApplyTheirOperation) {
  const std::vector<std::uint8_t> record = {0, 0, 0, 0, 0x0F};
  struct Case {
    PutMode mode;
    std::uint8_t expected;
  };
  for (const Case& c : {Case{PutMode::Xor, 0x3C ^ 0x0F}, Case{PutMode::Or, 0x3C | 0x0F},
                        Case{PutMode::And, 0x3C & 0x0F}, Case{PutMode::Not, 0xF0}}) {
    Surface surface;
    surface.Fill(0x3C);
    DrawImage(surface, 1, 1, record, c.mode);
    EXPECT_EQ(surface.At(1, 1), c.expected);
  }
}

TEST(DrawImage, ARecordShorterThanItsHeaderDrawsNothing) {
  std::vector<std::uint8_t> record = Record(4, 4);
  record.pop_back();
  Surface surface;
  EXPECT_EQ(DrawImage(surface, 0, 0, record, PutMode::Copy), 0);
  EXPECT_EQ(DrawImage(surface, 0, 0, std::span<const std::uint8_t>(record.data(), 3), PutMode::Copy), 0);
  EXPECT_FALSE(ReadImageSize(record));
}

TEST(ReadImageSize, HeaderHoldsWidthAndHeightLessOne) {
  const auto size = ReadImageSize(Record(300, 2));
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 300);
  EXPECT_EQ(size->height, 2);
}

}  // namespace
}  // namespace platform
