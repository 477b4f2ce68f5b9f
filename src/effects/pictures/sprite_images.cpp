// The sprites drawn as character grids, one character per pixel, turned into records at compile time.
#include "effects/pictures/sprite_images.h"

#include <string_view>

namespace {

using Grid = std::array<std::string_view, 32>;

// One legend entry: the grid character and the palette colour it stands for. Case matters: in the
// car's legend 'R' is 12 and 'r' is 41.
struct PaletteKey {
  char symbol;
  std::uint8_t color;
};

constexpr PaletteKey CarColors[] = {
    {'.', 0}, {'R', 12}, {'Y', 14}, {'m', 39}, {'r', 41}, {'o', 42}, {'a', 43}, {'y', 44},
};

constexpr PaletteKey TankColors[] = {
    {'.', 0}, {'4', 20}, {'5', 21}, {'7', 23}, {'9', 25}, {'A', 26}, {'B', 27}, {'C', 28}, {'D', 29},
};

// Rows run top to bottom. Columns 0 and 31 are blank in every row because SpriteMovement puts the
// car one pixel further on without erasing it: the blank column on the trailing side, copied as
// colour 0, covers what the last position left, in either direction.
constexpr Grid CarGrid = {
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

// The tank only moves right, so it is the blank column 0 that wipes its trail; a coloured pixel
// there would leave a streak.
constexpr Grid TankGrid = {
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

// N is deduced from the legend, so the two can differ in length. The search is linear and the
// first match wins.
template <std::size_t N>
constexpr std::uint8_t ColorOf(const PaletteKey (&key)[N], char symbol) {
  for (const PaletteKey& entry : key) {
    if (entry.symbol == symbol) return entry.color;
  }
  throw "a grid character without a colour";  // Stops the compile: the grids are constants.
}

// Pixels follow the four header bytes row by row, without padding. The car's first 'a', at row 13,
// column 28, lands in byte 4 + 13 * 32 + 28 = 448 as colour 43.
template <std::size_t N>
constexpr SpriteRecord BuildRecord(const Grid& grid, const PaletteKey (&key)[N]) {
  SpriteRecord record{};
  record[0] = 31;  // width - 1, little-endian
  record[1] = 0;
  record[2] = 31;  // height - 1
  record[3] = 0;
  for (std::size_t row = 0; row < 32; ++row) {
    // This also catches a missing row: the array fills it with an empty view, whose size is 0.
    if (grid[row].size() != 32) throw "a grid row that is not 32 pixels wide";
    for (std::size_t column = 0; column < 32; ++column) record[4 + row * 32 + column] = ColorOf(key, grid[row][column]);
  }
  return record;
}

}  // namespace

// Declaring the records constexpr forces BuildRecord to run in the compiler, which is what turns
// its throws into build errors.
constexpr SpriteRecord SpriteARecord = BuildRecord(CarGrid, CarColors);
constexpr SpriteRecord SpriteBRecord = BuildRecord(TankGrid, TankColors);

// The header's extern declarations give these two external linkage; the constexpr records above
// are visible in this source alone.
const SpriteRecord SpriteA = SpriteARecord;
const SpriteRecord SpriteB = SpriteBRecord;
