// Every symbol is tried, exactly: the error of a mask in the mean colours of its ink and of the
// rest is the cell's sum of squares less each part's squared channel sums over its count, so a
// symbol costs only its ink's channel sums. Those come from a table of the cell's sums over every
// rectangle from the top left corner, four look-ups per rectangle, and every mask is cut once into
// a few rectangles (a line, a corner's two arms, a quadrant pair): some sixty look-ups a symbol
// instead of a pass over its sixty-four pixels.
#include "platform/display/terminal/symbol_matcher.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "platform/display/terminal/symbol_masks.h"

namespace platform {
namespace {

constexpr int Side = 8;

struct Rectangle {
  std::uint8_t top, left, bottom, right;  // Rows [top, bottom), columns [left, right).
};

struct MaskShape {
  std::vector<Rectangle> rectangles;  // Disjoint, covering the ink.
  int inked = 0;
};

// Greedy: from the first inked pixel not yet covered, the widest run on its row, then as many
// rows down as the run is inked throughout.
MaskShape ShapeOf(std::uint64_t ink) {
  MaskShape shape;
  shape.inked = std::popcount(ink);
  const auto at = [](int row, int column) { return std::uint64_t{1} << (Side * row + column); };
  std::uint64_t left = ink;
  while (left != 0) {
    const int first = std::countr_zero(left);
    const int row = first / Side, column = first % Side;
    int right = column;
    while (right < Side && (left & at(row, right))) ++right;
    int bottom = row + 1;
    for (; bottom < Side; ++bottom) {
      bool full = true;
      for (int c = column; c < right; ++c) full = full && (left & at(bottom, c));
      if (!full) break;
    }
    for (int r = row; r < bottom; ++r) {
      for (int c = column; c < right; ++c) left &= ~at(r, c);
    }
    shape.rectangles.push_back({static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column),
                                static_cast<std::uint8_t>(bottom), static_cast<std::uint8_t>(right)});
  }
  return shape;
}

const std::vector<MaskShape>& Shapes() {
  static const std::vector<MaskShape> shapes = [] {
    std::vector<MaskShape> made;
    for (const SymbolMask& mask : SymbolMasks()) made.push_back(ShapeOf(mask.ink));
    return made;
  }();
  return shapes;
}

struct Sums {
  int red = 0, green = 0, blue = 0;
};

// Sums over rows [0, r) and columns [0, c) of the cell, for r, c in 0..8.
struct SummedArea {
  explicit SummedArea(const CellPicture& cell) {
    for (int r = 0; r < Side; ++r) {
      Sums row;
      for (int c = 0; c < Side; ++c) {
        const Rgb& p = cell[static_cast<std::size_t>(Side * r + c)];
        row.red += p.r;
        row.green += p.g;
        row.blue += p.b;
        const Sums& above = table[r][c + 1];
        table[r + 1][c + 1] = {above.red + row.red, above.green + row.green, above.blue + row.blue};
      }
    }
  }
  Sums Over(const Rectangle& box) const {
    const Sums& a = table[box.bottom][box.right];
    const Sums& b = table[box.top][box.right];
    const Sums& c = table[box.bottom][box.left];
    const Sums& d = table[box.top][box.left];
    return {a.red - b.red - c.red + d.red, a.green - b.green - c.green + d.green, a.blue - b.blue - c.blue + d.blue};
  }
  Sums table[Side + 1][Side + 1] = {};
};

double SquaredOver(const Sums& s, int count) {
  return (static_cast<double>(s.red) * s.red + static_cast<double>(s.green) * s.green +
          static_cast<double>(s.blue) * s.blue) / count;
}

Rgb MeanOf(const Sums& s, int count) {
  const auto mean = [count](int sum) { return static_cast<std::uint8_t>((sum + count / 2) / count); };
  return {mean(s.red), mean(s.green), mean(s.blue)};
}

}  // namespace

SymbolChoice ChooseSymbol(const CellPicture& cell) {
  if (std::all_of(cell.begin(), cell.end(), [&](const Rgb& c) { return c == cell[0]; })) return {0, cell[0], cell[0]};
  const SummedArea area(cell);
  const Sums all = area.table[Side][Side];
  const std::vector<MaskShape>& shapes = Shapes();
  // The least error is the most of the two parts' squared sums over their counts; the space's
  // (and the full block's) is the whole cell's.
  double most = SquaredOver(all, CellPixels);
  std::size_t best = 0;
  Sums bestInk;
  for (std::size_t s = 1; s < shapes.size(); ++s) {
    const MaskShape& shape = shapes[s];
    if (shape.inked == 0 || shape.inked == CellPixels) continue;
    Sums ink;
    for (const Rectangle& box : shape.rectangles) {
      const Sums part = area.Over(box);
      ink.red += part.red;
      ink.green += part.green;
      ink.blue += part.blue;
    }
    const Sums paper{all.red - ink.red, all.green - ink.green, all.blue - ink.blue};
    const double fit = SquaredOver(ink, shape.inked) + SquaredOver(paper, CellPixels - shape.inked);
    if (fit > most) {
      most = fit;
      best = s;
      bestInk = ink;
    }
  }
  if (best == 0) {
    const Rgb mean = MeanOf(all, CellPixels);
    return {0, mean, mean};
  }
  const int inked = shapes[best].inked;
  const Sums paper{all.red - bestInk.red, all.green - bestInk.green, all.blue - bestInk.blue};
  return {best, MeanOf(bestInk, inked), MeanOf(paper, CellPixels - inked)};
}

}  // namespace platform
