// The picture's place on the terminal: 4:3, as large as fits, centred, cells of the right shape.
#include "platform/display/terminal/picture_layout.h"

#include <gtest/gtest.h>

namespace {

using platform::FitPicture;
using platform::PictureLayout;
using platform::TerminalSize;

struct LayoutCase {
  const char* what;
  TerminalSize size;
  bool spareLastRow;
  PictureLayout expected;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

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

}  // namespace
