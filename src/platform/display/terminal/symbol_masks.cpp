// The masks, made once: the block elements from their eighths of the cell, the box-drawing
// characters from their four arms (left, up, right, down: none, light, heavy or double), as a
// terminal's font draws them in a cell of 8x8: a light line one pixel on row or column 3, a heavy
// one on 3 and 4, a double one on 2 and 5, the arms meeting where their lines cross.
#include "platform/display/terminal/symbol_masks.h"

#include <algorithm>
#include <array>
#include <vector>

namespace platform {
namespace {

constexpr int Side = 8;

constexpr std::uint64_t Pixel(int row, int column) { return std::uint64_t{1} << (Side * row + column); }

constexpr std::uint64_t Box(int rowFrom, int rowTo, int columnFrom, int columnTo) {  // Inclusive.
  std::uint64_t mask = 0;
  for (int row = rowFrom; row <= rowTo; ++row) {
    for (int column = columnFrom; column <= columnTo; ++column) mask |= Pixel(row, column);
  }
  return mask;
}

constexpr std::uint64_t Transposed(std::uint64_t mask) {
  std::uint64_t result = 0;
  for (int row = 0; row < Side; ++row) {
    for (int column = 0; column < Side; ++column) {
      if (mask & Pixel(row, column)) result |= Pixel(column, row);
    }
  }
  return result;
}

constexpr std::uint64_t UpperLeft = Box(0, 3, 0, 3), UpperRight = Box(0, 3, 4, 7);
constexpr std::uint64_t LowerLeft = Box(4, 7, 0, 3), LowerRight = Box(4, 7, 4, 7);

// The block elements U+2580 to U+259F, but for the three shades.
constexpr SymbolMask Blocks[] = {
    {U'█', Box(0, 7, 0, 7)},
    {U'▀', Box(0, 3, 0, 7)}, {U'▁', Box(7, 7, 0, 7)}, {U'▂', Box(6, 7, 0, 7)}, {U'▃', Box(5, 7, 0, 7)},
    {U'▄', Box(4, 7, 0, 7)}, {U'▅', Box(3, 7, 0, 7)}, {U'▆', Box(2, 7, 0, 7)}, {U'▇', Box(1, 7, 0, 7)},
    {U'▉', Box(0, 7, 0, 6)}, {U'▊', Box(0, 7, 0, 5)}, {U'▋', Box(0, 7, 0, 4)}, {U'▌', Box(0, 7, 0, 3)},
    {U'▍', Box(0, 7, 0, 2)}, {U'▎', Box(0, 7, 0, 1)}, {U'▏', Box(0, 7, 0, 0)}, {U'▐', Box(0, 7, 4, 7)},
    {U'▔', Box(0, 0, 0, 7)}, {U'▕', Box(0, 7, 7, 7)},
    {U'▖', LowerLeft}, {U'▗', LowerRight}, {U'▘', UpperLeft}, {U'▝', UpperRight},
    {U'▙', UpperLeft | LowerLeft | LowerRight}, {U'▚', UpperLeft | LowerRight},
    {U'▛', UpperLeft | UpperRight | LowerLeft}, {U'▜', UpperLeft | UpperRight | LowerRight},
    {U'▞', UpperRight | LowerLeft}, {U'▟', UpperRight | LowerLeft | LowerRight},
};

// The rows (or columns) a line of each weight takes: none, light, heavy, double.
constexpr std::array<std::array<int, 2>, 4> LineAt = {{{-1, -1}, {3, -1}, {3, 4}, {2, 5}}};

// A box-drawing character by its arms, each a weight 0 to 3. A horizontal arm runs from the edge
// to the farthest column of the vertical lines (the middle when there are none), and so on.
std::uint64_t Arms(int left, int up, int right, int down) {
  const auto span = [](int weightA, int weightB, int& low, int& high) {
    low = Side, high = -1;
    for (const int weight : {weightA, weightB}) {
      for (const int at : LineAt[static_cast<std::size_t>(weight)]) {
        if (at < 0) continue;
        low = std::min(low, at);
        high = std::max(high, at);
      }
    }
  };
  int columnLow, columnHigh, rowLow, rowHigh;
  span(up, down, columnLow, columnHigh);
  span(left, right, rowLow, rowHigh);
  const bool vertical = columnHigh >= 0, horizontal = rowHigh >= 0;
  std::uint64_t mask = 0;
  for (const int row : LineAt[static_cast<std::size_t>(left)]) {
    if (row >= 0) mask |= Box(row, row, 0, vertical ? columnHigh : 3);
  }
  for (const int row : LineAt[static_cast<std::size_t>(right)]) {
    if (row >= 0) mask |= Box(row, row, vertical ? columnLow : 4, Side - 1);
  }
  for (const int column : LineAt[static_cast<std::size_t>(up)]) {
    if (column >= 0) mask |= Box(0, horizontal ? rowHigh : 3, column, column);
  }
  for (const int column : LineAt[static_cast<std::size_t>(down)]) {
    if (column >= 0) mask |= Box(horizontal ? rowLow : 4, Side - 1, column, column);
  }
  return mask;
}

// A dashed horizontal line of weight 1 or 2 over the columns in `dashes`.
std::uint64_t Dashes(int weight, std::initializer_list<int> dashes) {
  std::uint64_t mask = 0;
  for (const int row : LineAt[static_cast<std::size_t>(weight)]) {
    if (row < 0) continue;
    for (const int column : dashes) mask |= Pixel(row, column);
  }
  return mask;
}

std::uint64_t DoubleDash(int weight) { return Dashes(weight, {0, 1, 2, 4, 5, 6}); }
std::uint64_t TripleDash(int weight) { return Dashes(weight, {0, 1, 3, 4, 6, 7}); }
std::uint64_t QuadrupleDash(int weight) { return Dashes(weight, {0, 2, 4, 6}); }

// Arms of U+2500 to U+257F by Unicode's names, as "LURD" weights; '-' for the other shapes.
constexpr const char* BoxArms[128] = {
    "1010", "2020", "0101", "0202", "-", "-", "-", "-", "-", "-", "-", "-",                  // 2500
    "0011", "0021", "0012", "0022", "1001", "2001", "1002", "2002",                           // 250C
    "0110", "0120", "0210", "0220", "1100", "2100", "1200", "2200",                           // 2514
    "0111", "0121", "0211", "0112", "0212", "0221", "0122", "0222",                           // 251C
    "1101", "2101", "1201", "1102", "1202", "2201", "2102", "2202",                           // 2524
    "1011", "2011", "1021", "2021", "1012", "2012", "1022", "2022",                           // 252C
    "1110", "2110", "1120", "2120", "1210", "2210", "1220", "2220",                           // 2534
    "1111", "2111", "1121", "2121", "1211", "1112", "1212", "2211",                           // 253C
    "1221", "2112", "1122", "2221", "2122", "2212", "1222", "2222",                           // 2544
    "-", "-", "-", "-",                                                                       // 254C
    "3030", "0303", "0031", "0013", "0033", "3001", "1003", "3003",                           // 2550
    "0130", "0310", "0330", "3100", "1300", "3300", "0131", "0313",                           // 2558
    "0333", "3101", "1303", "3303", "3031", "1013", "3033", "3130",                           // 2560
    "1310", "3330", "3131", "1313", "3333",                                                   // 2568
    "-", "-", "-", "-", "-", "-", "-",                                                        // 256D
    "1000", "0100", "0010", "0001", "2000", "0200", "0020", "0002",                           // 2574
    "1020", "0102", "2010", "0201",                                                           // 257C
};

// The shapes that are not plain arms: dashes, arcs and diagonals.
std::uint64_t OtherShape(char32_t symbol) {
  switch (symbol) {
    case U'┄': return TripleDash(1);
    case U'┅': return TripleDash(2);
    case U'┆': return Transposed(TripleDash(1));
    case U'┇': return Transposed(TripleDash(2));
    case U'┈': return QuadrupleDash(1);
    case U'┉': return QuadrupleDash(2);
    case U'┊': return Transposed(QuadrupleDash(1));
    case U'┋': return Transposed(QuadrupleDash(2));
    case U'╌': return DoubleDash(1);
    case U'╍': return DoubleDash(2);
    case U'╎': return Transposed(DoubleDash(1));
    case U'╏': return Transposed(DoubleDash(2));
    // Arcs: the light corner without its corner pixel.
    case U'╭': return Arms(0, 0, 1, 1) & ~Pixel(3, 3);
    case U'╮': return Arms(1, 0, 0, 1) & ~Pixel(3, 3);
    case U'╯': return Arms(1, 1, 0, 0) & ~Pixel(3, 3);
    case U'╰': return Arms(0, 1, 1, 0) & ~Pixel(3, 3);
    default: break;
  }
  std::uint64_t rising = 0, falling = 0;  // ╱ and ╲.
  for (int i = 0; i < Side; ++i) {
    rising |= Pixel(Side - 1 - i, i);
    falling |= Pixel(i, i);
  }
  if (symbol == U'╱') return rising;
  if (symbol == U'╲') return falling;
  return rising | falling;  // ╳
}

std::vector<SymbolMask> MakeMasks() {
  std::vector<SymbolMask> masks = {{U' ', 0}};
  masks.insert(masks.end(), std::begin(Blocks), std::end(Blocks));
  for (char32_t i = 0; i < 128; ++i) {
    const char32_t symbol = 0x2500 + i;
    const char* arms = BoxArms[i];
    const std::uint64_t ink = arms[0] == '-' ? OtherShape(symbol)
                                             : Arms(arms[0] - '0', arms[1] - '0', arms[2] - '0', arms[3] - '0');
    masks.push_back({symbol, ink});
  }
  return masks;
}

}  // namespace

std::span<const SymbolMask> SymbolMasks() {
  static const std::vector<SymbolMask> masks = MakeMasks();
  return masks;
}

}  // namespace platform
