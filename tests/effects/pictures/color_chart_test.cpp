// The colour chart: its four labels, the six rows of squares on the screen, colour 256 as 0.
#include "effects/pictures/color_chart.h"

#include <gtest/gtest.h>

#include "support/effect_setup.h"
#include "support/trace_reading.h"

namespace {

using testing_support::Call;
using testing_support::EnterFromMenu;
using testing_support::TestPlatform;
using testing_support::TextAt;
using testing_support::TextPixels;
using testing_support::WaitingCodes;

// The labels and rows are written out once and used in two ways: as the exact list of calls the
// chart must make, and as the pixels the whole screen must hold. The parameterised cells between
// those two tests take literal positions and colours instead, so they also check the row table and
// SquareX independently.
struct Label {
  int x, y;
  const char* text;
};

const Label Labels[] = {
    {10, 20, "SVGA 256 color chart"},
    {10, 40, "Basic colors     [0-15]  :"},
    {10, 55, "White to black  [16-31]  :"},
    {10, 70, "SVGA colors    [32-256]  :"},
};

// A row runs from firstColor up to but not including endColor, so {248, 257} is nine squares and
// its last one is number 256. Each row starts at the number where the one before stopped.
struct ChartRow {
  int firstColor, endColor, rowY, xOffset;
};

// Only the first two rows are shifted, since they share their lines with labels: colour 0 stands
// at 30 + 231 = 261 and colour 16 at 30 + 220 = 250. The other rows begin at x = 30.
const ChartRow Rows[] = {
    {0, 16, 40, 231}, {16, 32, 55, 220}, {32, 104, 85, 0}, {104, 176, 100, 0}, {176, 248, 115, 0}, {248, 257, 130, 0},
};

// Square i of a row stands at x = 30 + 10 i + xOffset.
int SquareX(const ChartRow& row, int color) { return 30 + 10 * (color - row.firstColor) + row.xOffset; }

TEST(ColorChart, DrawsTheLabelsLeftTopThenEachRowsSquaresThenReadsAKey) {
  TestPlatform test({.script = "x"});
  EnterFromMenu(test);
  ASSERT_EQ(test.Run(ColorChart), std::nullopt);
  // Justification 0 2 means left/top, so the positions in both tables are top left corners. White
  // is set once and serves all four labels.
  std::vector<std::string> expected = {"ClearViewPort", "SetColor 15", "SetTextJustify 0 2"};
  for (const Label& label : Labels) expected.push_back(TextAt(label.x, label.y, label.text));
  for (const ChartRow& row : Rows) {
    for (int color = row.firstColor; color < row.endColor; ++color) {
      expected.push_back(Call("SetColor", {color}));
      // The trace spells the character as the four characters \xDB, hence the doubled backslash
      // here. In code page 437 that code is the solid block, which is how a filled square can be
      // drawn as text.
      expected.push_back(Call("OutTextXY", {SquareX(row, color), row.rowY}) + " \"\\xDB\"");
    }
  }
  expected.push_back("ReadKey -> 120");
  EXPECT_EQ(test.TraceLines(), expected);
}

struct Square {
  const char* what;
  int x, y;
  int shown;  // The colour its 8 x 8 pixels show.
  friend void PrintTo(const Square& s, std::ostream* os) { *os << s.what; }
};

class ChartSquares : public ::testing::TestWithParam<Square> {};

TEST_P(ChartSquares, ShowOnTheScreenAsSolidCellsWithGapsBeside) {
  const Square& square = GetParam();
  TestPlatform test({.script = "x"});
  EnterFromMenu(test);
  test.Run(ColorChart);
  for (int y = square.y; y < square.y + 8; ++y) {
    for (int x = square.x; x < square.x + 8; ++x) ASSERT_EQ(test.Screen().At(x, y), square.shown) << x << "," << y;
    // Squares stand 10 pixels apart and are 8 wide, so two dark columns follow each one. For
    // colour 1 at x = 271 the cell fills 271..278, and 270, 279 and 280 must stay 0.
    EXPECT_EQ(test.Screen().At(square.x - 1, y), 0);
    EXPECT_EQ(test.Screen().At(square.x + 8, y), 0);
    EXPECT_EQ(test.Screen().At(square.x + 9, y), 0);
  }
}

// A cell expecting 0 just past a row's last square pins where the row stops: row 1 ends with
// colour 15 at 411, so 421 must be dark.
INSTANTIATE_TEST_SUITE_P(
    ColorChart, ChartSquares,
    ::testing::Values(Square{"colour 0, first of row 1", 261, 40, 0}, Square{"colour 1", 271, 40, 1},
                      Square{"colour 15, last of row 1", 411, 40, 15}, Square{"no colour 16 in row 1", 421, 40, 0},
                      Square{"colour 17, second of row 2", 260, 55, 17}, Square{"colour 31, last of row 2", 400, 55, 31},
                      Square{"colour 32, first of row 3", 30, 85, 32}, Square{"colour 103, last of row 3", 740, 85, 103},
                      Square{"no colour 104 in row 3", 750, 85, 0}, Square{"colour 104, first of row 4", 30, 100, 104},
                      Square{"colour 175, last of row 4", 740, 100, 175}, Square{"colour 176, first of row 5", 30, 115, 176},
                      Square{"colour 247, last of row 5", 740, 115, 247}, Square{"colour 248, first of row 6", 30, 130, 248},
                      Square{"colour number 256, last of row 6", 110, 130, 0},
                      Square{"nothing after row 6", 120, 130, 0}));

// The whole screen: white labels placed left/top, each square a solid 8 x 8 cell in its colour
// (256 showing as 0), nothing else.
TEST(ColorChart, TheScreenHoldsTheLabelsAndTheSquaresAndNothingElseAtEitherTextSize) {
  for (const int textSize : {1, 0}) {
    TestPlatform test({.script = "x y"});
    EnterFromMenu(test, textSize);
    platform::Surface expected;
    for (const Label& label : Labels) {
      for (const auto& [x, y] : TextPixels(label.x, label.y, label.text, 0, 2)) expected.Set(x, y, 15);
    }
    for (const ChartRow& row : Rows) {
      for (int color = row.firstColor; color < row.endColor; ++color) {
        for (int y = row.rowY; y < row.rowY + 8; ++y) {
          for (int x = SquareX(row, color); x < SquareX(row, color) + 8; ++x) {
            // The screen keeps 8 bits of a colour number: 255 stays 255, while 256 & 0xFF is 0, so
            // the last square cannot be told from the background.
            expected.Set(x, y, static_cast<std::uint8_t>(color & 0xFF));
          }
        }
      }
    }
    // Each run ends by reading one key, which is why the script holds two.
    for (int run = 1; run <= 2; ++run) {  // A second run shows the same chart.
      test.Run(ColorChart);
      for (int y = 0; y < platform::ScreenHeight; ++y) {
        for (int x = 0; x < platform::ScreenWidth; ++x) {
          ASSERT_EQ(test.Screen().At(x, y), expected.At(x, y))
              << x << "," << y << " text size " << textSize << " run " << run;
        }
      }
    }
  }
}

// F7 arrives as two codes, 0 and then 65. The chart reads a single code, so the 65 is still
// waiting afterwards and shows up as the letter A.
TEST(ColorChart, ATwoCodeKeyEndsItWithItsFirstCode) {
  TestPlatform test({.script = "<F7>"});
  EnterFromMenu(test);
  test.Run(ColorChart);
  EXPECT_EQ(test.TraceLines().back(), "ReadKey -> 0");
  EXPECT_EQ(WaitingCodes(test), "A");
}

}  // namespace
