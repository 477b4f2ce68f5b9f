// The two sprite records: size, header, every pixel against its picture, row-major order.
#include "effects/pictures/sprite_images.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/graph.h"
#include "support/effect_setup.h"

namespace {

using testing_support::EnterFromMenu;
using testing_support::TestPlatform;

using Picture = std::array<const char*, 32>;  // Top row first, leftmost pixel first.

// The car: one character per pixel.
const Picture Car = {
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "............................aa..",
    "...........................a....",
    ".............oyoyoyoy.....a.....",
    "............oyoyoaoaoa...a......",
    "...........oyoyoaoaoao...a......",
    "..........oyoyoaoaoaoao.o.......",
    ".........oyoaoaoaoaoaoa.a.......",
    ".....yaYayoaoaoaoaoaoaoaoa......",
    "....yaoaoaooaoaoaoaoooaoao......",
    "...oaooRRRoooaoaooooRRRaoao.....",
    "..yaooRRmmmooooooooRRRRmaoao....",
    ".oaooRRRmrmmooooooRRRmrrmaoa....",
    ".aoaoRmrrmrmooooooRmrrmrmoa.....",
    ".....mrmrrrm......mrmrrmm.......",
    "......mrmrm........mrmrm........",
    ".......mmm..........mmm.........",
    "................................",
    "................................",
    "................................",
};

// The tank.
const Picture Tank = {
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "..........DDDDCC................",
    ".........DDCCCC99AAAAAAAAAAAA...",
    ".........CAAA9AAA999999999999...",
    "........ACABA9ABAA..............",
    "........A9AAA9AAAA..............",
    "...DDDDCC9999BBBBBBCCDDDDDDCC...",
    "..DDC99999BBBBBBBBBBBCDDDCCCBBB.",
    ".CCC9BBBBBAAAAAAAAAAAAAAAAAAABB.",
    ".C9999999999AAA9999999999999999.",
    "..4444444444444444444455555555..",
    "..7B7B7B7B7B7B7B7B7B7B7B7B7B7...",
    ".B777777777777777777777777777B..",
    "..B7B7B7B7B7B7B7B7B7B7B7B7B7B...",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
};

// Case matters in these keys: R is 12 but r is 41, and Y is 14 but y is 44.
const std::map<char, int> CarColors = {{'.', 0},  {'R', 12}, {'Y', 14}, {'m', 39},
                                       {'r', 41}, {'o', 42}, {'a', 43}, {'y', 44}};
// Each key other than the dot is a hexadecimal digit standing for 16 plus its value: 4 is 20, 9 is
// 25, A is 26 and D is 29.
const std::map<char, int> TankColors = {{'.', 0},  {'4', 20}, {'5', 21}, {'7', 23}, {'9', 25},
                                        {'A', 26}, {'B', 27}, {'C', 28}, {'D', 29}};

// One record together with the picture and colour table it is checked against. It holds only
// addresses of namespace-scope objects, so nothing is copied and the contents are first read when
// a test runs.
struct Sprite {
  const char* name;
  const SpriteRecord* record;
  const Picture* picture;
  const std::map<char, int>* colors;
  friend void PrintTo(const Sprite& s, std::ostream* os) { *os << s.name; }
};

class SpriteRecords : public ::testing::TestWithParam<Sprite> {};

// Looks the pixel's character up with at(), which throws for a character the table lacks. A
// picture row one character short is caught the same way, because its terminating zero is not a
// key either.
int PictureColor(const Sprite& sprite, int row, int column) {
  return sprite.colors->at((*sprite.picture)[static_cast<std::size_t>(row)][column]);
}

// A record is two 16-bit words, low byte first, followed by one byte per pixel: 4 + 32 * 32 = 1028
// bytes. The size is asserted first because the indexing after it relies on that length.
TEST_P(SpriteRecords, HoldTheHeaderThenThePictureRowByRow) {
  const SpriteRecord& record = *GetParam().record;
  ASSERT_EQ(record.size(), 1028u);
  EXPECT_EQ(record[0] | (record[1] << 8), 31) << "width - 1";
  EXPECT_EQ(record[2] | (record[3] << 8), 31) << "height - 1";
  for (int row = 0; row < 32; ++row) {
    for (int column = 0; column < 32; ++column) {
      ASSERT_EQ(record[4 + 32 * row + column], PictureColor(GetParam(), row, column)) << "row " << row << " column " << column;
    }
  }
}

// Blank outer columns let a sprite move one pixel a frame without being erased. A car going from x
// = 400 to 399 repaints 399..430 and leaves column 431 as it was, which is the old picture's
// column 31. Moving right leaves the old column 0 behind in the same way. A lit pixel in either
// column would therefore draw a trail.
TEST_P(SpriteRecords, ColumnsZeroAndThirtyOneAreColourZero) {
  const SpriteRecord& record = *GetParam().record;
  for (int row = 0; row < 32; ++row) {
    EXPECT_EQ(record[4 + 32 * row], 0) << row;
    EXPECT_EQ(record[4 + 32 * row + 31], 0) << row;
  }
}

// Copy mode puts every pixel, colour 0 included, with the record's row r on screen row y + r.
TEST_P(SpriteRecords, PutImageShowsThePictureUpright) {
  TestPlatform test;
  EnterFromMenu(test);
  // The background is filled with 7, a colour found in neither table, so a pixel that PutImage
  // skipped cannot pass for one it wrote. On a black screen the colour 0 pixels would prove
  // nothing.
  for (int y = 0; y < platform::ScreenHeight; ++y) {
    for (int x = 0; x < platform::ScreenWidth; ++x) test.Screen().Set(x, y, 7);
  }
  PutImage(100, 200, *GetParam().record, CopyPut);
  for (int row = 0; row < 32; ++row) {
    for (int column = 0; column < 32; ++column) {
      ASSERT_EQ(test.Screen().At(100 + column, 200 + row), PictureColor(GetParam(), row, column))
          << "row " << row << " column " << column;
    }
  }
  // The picture covers x 100..131 and y 200..231. These two pixels touch it on the left of its top
  // row and on the right of its bottom row, so a put that is one column too wide on either side
  // there shows up.
  EXPECT_EQ(test.Screen().At(99, 200), 7);
  EXPECT_EQ(test.Screen().At(132, 231), 7);
}

INSTANTIATE_TEST_SUITE_P(Sprites, SpriteRecords,
                         ::testing::Values(Sprite{"car", &SpriteA, &Car, &CarColors},
                                           Sprite{"tank", &SpriteB, &Tank, &TankColors}));

// A single pixel with its colour written as a number, independent of the character pictures and
// their colour tables. A mistake made alike in a picture and its record can still be caught here.
struct Landmark {
  const char* what;
  const SpriteRecord* record;
  int row, column, color;
};

// Pixels that a record built column by column, or upside down, would get wrong.
TEST(SpriteRecords, TheCarsWheelsAreAtTheBottomAndTheTanksBarrelPointsRight) {
  // Each mirror entry names the place where a lit pixel would land if the record were laid out
  // wrongly. Swapping rows and columns moves (13, 28) to (28, 13), turning it upside down moves
  // row 28 to 31 - 28 = 3, and flipping it sideways moves column 28 to column 3. All those places
  // are dark in the correct record.
  for (const Landmark& pixel : {
           Landmark{"car: top of the rising line, right", &SpriteA, 13, 28, 43},
           Landmark{"car: its mirror across the diagonal", &SpriteA, 28, 13, 0},
           Landmark{"car: bottom of the left wheel", &SpriteA, 28, 7, 39},
           Landmark{"car: its mirror across the diagonal", &SpriteA, 7, 28, 0},
           Landmark{"car: its mirror across the middle row", &SpriteA, 3, 7, 0},
           Landmark{"tank: tip of the barrel", &SpriteB, 13, 28, 26},
           Landmark{"tank: its mirror across the diagonal", &SpriteB, 28, 13, 0},
           Landmark{"tank: barrel's left mirror", &SpriteB, 13, 3, 0},
           Landmark{"tank: track", &SpriteB, 23, 1, 27},
       }) {
    // The row is multiplied by 32 and the column added after the 4 header bytes, so row 13, column
    // 28 is byte 4 + 416 + 28 = 448.
    EXPECT_EQ((*pixel.record)[4 + 32 * pixel.row + pixel.column], pixel.color) << pixel.what;
  }
}

}  // namespace
