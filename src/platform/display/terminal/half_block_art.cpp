// The plain encoder: a box average per half cell (of its lit pixels alone where they cover
// enough of it, so that a line or a letter does not fade into the black around it), the nearest
// terminal colour, and bytes only for the cells whose colours changed.
#include "platform/display/terminal/half_block_art.h"

#include <algorithm>

#include "platform/display/terminal/cell_writer.h"
#include "platform/display/terminal/terminal_colors.h"

namespace platform {
namespace {

constexpr std::uint8_t Background = 0;
constexpr unsigned MinimumLitShare = 8;  // Lit pixels on an eighth of a half cell show in their own colour.
constexpr std::string_view UpperHalf = "\xE2\x96\x80";  // U+2580, the top half of the cell inked.

std::vector<int> Edges(int cells, int pixels) {
  std::vector<int> edges(static_cast<std::size_t>(cells) + 1);
  for (int i = 0; i <= cells; ++i) edges[i] = i * pixels / cells;
  return edges;
}

}  // namespace

void HalfBlockArt::SetLayout(const PictureLayout& layout) {
  layout_ = layout;
  columnEdges_ = Edges(layout.columns, ScreenWidth);
  halfEdges_ = Edges(2 * layout.rows, ScreenHeight);
  shown_.assign(static_cast<std::size_t>(layout.columns) * layout.rows, Cell{});
  known_.assign(shown_.size(), false);
}

std::uint32_t HalfBlockArt::ColorOf(const Surface& screen, const Palette& palette, int x0, int x1, int y0,
                                    int y1) const {
  unsigned r = 0, g = 0, b = 0, lit = 0;
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* row = screen.Row(y);
    for (int x = x0; x < x1; ++x) {
      const Rgb c = palette[row[x]];
      r += c.r;
      g += c.g;
      b += c.b;
      lit += row[x] != Background;
    }
  }
  unsigned count = static_cast<unsigned>((x1 - x0) * (y1 - y0));
  if (count == 0) return 0;
  // Colour 0 is the black background, which adds nothing to the sums.
  if (palette[Background] == Rgb{0, 0, 0} && lit * MinimumLitShare >= count) count = lit;
  const int ar = static_cast<int>((r + count / 2) / count), ag = static_cast<int>((g + count / 2) / count),
            ab = static_cast<int>((b + count / 2) / count);
  return TerminalColor(colors_, ar, ag, ab);
}

void HalfBlockArt::Write(const Surface& screen, const Palette& palette, const ScreenBox& changed, std::string& out) {
  if (changed.Empty() || shown_.empty()) return;
  // The cells whose screen boxes meet the changed box.
  const auto first = [](const std::vector<int>& edges, int from) {
    return static_cast<int>(std::upper_bound(edges.begin(), edges.end(), from) - edges.begin()) - 1;
  };
  const int firstColumn = std::max(0, first(columnEdges_, changed.left));
  const int lastColumn = std::min(layout_.columns - 1, first(columnEdges_, changed.left + changed.width - 1));
  const int firstHalf = std::max(0, first(halfEdges_, changed.top));
  const int lastHalf = std::min(2 * layout_.rows - 1, first(halfEdges_, changed.top + changed.height - 1));
  CellWriter cells(out, colors_, layout_);  // Whatever was written since, the colours are set afresh.
  for (int row = firstHalf / 2; row <= lastHalf / 2; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const int x0 = columnEdges_[column], x1 = columnEdges_[column + 1];
      Cell cell;
      if (halfBlocks_) {
        cell = {ColorOf(screen, palette, x0, x1, halfEdges_[2 * row], halfEdges_[2 * row + 1]),
                ColorOf(screen, palette, x0, x1, halfEdges_[2 * row + 1], halfEdges_[2 * row + 2])};
      } else {
        cell.top = cell.bottom = ColorOf(screen, palette, x0, x1, halfEdges_[2 * row], halfEdges_[2 * row + 2]);
      }
      const std::size_t at = static_cast<std::size_t>(row) * layout_.columns + column;
      if (known_[at] && shown_[at] == cell) continue;
      const bool solid = cell.top == cell.bottom;
      cells.Write(row, column, cell.top, !solid, cell.bottom, solid ? " " : UpperHalf);
      shown_[at] = cell;
      known_[at] = true;
    }
  }
}

}  // namespace platform
