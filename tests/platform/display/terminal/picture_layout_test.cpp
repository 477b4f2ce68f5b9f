// The picture's place on the terminal: 4:3, as large as fits, centred, cells of the right shape.
#include "platform/display/terminal/picture_layout.h"

#include <gtest/gtest.h>

namespace {

using platform::FitImage;
using platform::FitPicture;
using platform::PictureLayout;
using platform::TerminalSize;

// The size is given as columns, rows, and then width and height in pixels, with zeros where the
// terminal reports no pixels.
struct LayoutCase {
  const char* what;
  TerminalSize size;
  bool spareLastRow;
  PictureLayout expected;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

// For 80x24 cells of 8x16, the height of 384 pixels allows a width of 512, which is 64 columns,
// and (80 - 64) / 2 leaves 8 on the left. With 25 rows the width is 533 pixels, rounded to 67
// columns. The fields are compared one by one, so a failure names the wrong one; the pixel size
// isn't checked here.
TEST_P(LayoutTable, Fits) {
  const PictureLayout layout = FitPicture(GetParam().size, GetParam().spareLastRow);
  const PictureLayout& expected = GetParam().expected;
  EXPECT_EQ(layout.column, expected.column);
  EXPECT_EQ(layout.row, expected.row);
  EXPECT_EQ(layout.columns, expected.columns);
  EXPECT_EQ(layout.rows, expected.rows);
  EXPECT_EQ(layout.cellWidth, expected.cellWidth);
  EXPECT_EQ(layout.cellHeight, expected.cellHeight);
}

// Cells without a pixel size are taken as 8x16: twice as tall as wide.
INSTANTIATE_TEST_SUITE_P(
    Terminals, LayoutTable,
    ::testing::Values(
        LayoutCase{"80x24: height-bound, centred across", {80, 24, 0, 0}, false, {8, 0, 64, 24, 8, 16}},
        LayoutCase{"100x30: exactly 4:3", {100, 30, 0, 0}, false, {10, 0, 80, 30, 8, 16}},
        LayoutCase{"wide: 200x30", {200, 30, 0, 0}, false, {60, 0, 80, 30, 8, 16}},
        LayoutCase{"tall: width-bound, centred down", {80, 60, 0, 0}, false, {0, 15, 80, 30, 8, 16}},
        LayoutCase{"pixel size gives 10x20 cells", {100, 40, 1000, 800}, false, {0, 1, 100, 38, 10, 20}},
        LayoutCase{"square cells from the pixel size", {80, 80, 640, 640}, false, {0, 10, 80, 60, 8, 8}},
        LayoutCase{"a pixel size smaller than the cells is ignored", {80, 24, 1, 1}, false, {8, 0, 64, 24, 8, 16}},
        LayoutCase{"bottom row kept free", {80, 25, 0, 0}, true, {8, 0, 64, 24, 8, 16}},
        LayoutCase{"bottom row used", {80, 25, 0, 0}, false, {6, 0, 67, 25, 8, 16}},
        LayoutCase{"unknown size: 80x24 assumed", {0, 0, 0, 0}, false, {8, 0, 64, 24, 8, 16}},
        LayoutCase{"a single cell", {1, 1, 0, 0}, false, {0, 0, 1, 1, 8, 16}}),
    [](const auto& paramInfo) { return "Case" + std::to_string(paramInfo.index); });

struct ImageCase {
  const char* what;
  platform::TerminalSize size;
  // The terminal's largest image in pixels; zero means no limit.
  int maxWidth, maxHeight;
  PictureLayout expected;
};

// Images in whole pixels: the largest 4:3 fit above the bottom row and under the terminal's
// largest image, a whole factor from twice the screen up, the cells it covers centred.
const ImageCase Images[] = {
    {"160x50 cells of 8x17", {160, 50, 1280, 850}, 0, 0, {10, 0, 139, 49, 8, 17, 1108, 831}},
    {"the same under xterm's 1000x850", {160, 50, 1280, 850}, 1000, 850, {17, 2, 125, 45, 8, 17, 1000, 750}},
    {"room for 2.2 times: twice", {250, 80, 2000, 1360}, 0, 0, {25, 4, 200, 71, 8, 17, 1600, 1200}},
    {"smaller than the screen", {80, 30, 480, 390}, 0, 0, {0, 0, 80, 28, 6, 13, 480, 360}},
    {"no pixel size: 8x16 cells", {80, 24, 0, 0}, 0, 0, {9, 0, 61, 23, 8, 16, 488, 366}},
    {"a single cell", {1, 1, 0, 0}, 0, 0, {0, 0, 1, 1, 8, 16, 8, 6}},
};

// In the first case 49 free rows of 17 pixels give a height of 833. The largest exact 4:3 size
// within it is 1108x831, which covers 138.5 columns, rounded up to 139, and 49 rows; (160 - 139) /
// 2 puts it at column 10. The single cell shows that a lone row is used and not kept free.
TEST(FitImage, LargestFourToThreeInWholePixels) {
  for (const ImageCase& c : Images) {
    const PictureLayout got = FitImage(c.size, c.maxWidth, c.maxHeight);
    EXPECT_EQ(got, c.expected) << c.what << ": got " << got.column << "," << got.row << " " << got.columns << "x"
                               << got.rows << " cells, " << got.pixelWidth << "x" << got.pixelHeight << " px";
    // Multiplied crosswise to stay in whole numbers, so the ratio must be exact: 1108 * 3 and 831
    // * 4 are both 3324.
    EXPECT_EQ(got.pixelWidth * 3, got.pixelHeight * 4) << c.what;
  }
}

}  // namespace
