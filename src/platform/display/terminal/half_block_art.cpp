// The plain encoder: a box average per half cell (of its lit pixels alone where they cover
// enough of it, so that a line or a letter does not fade into the black around it), the nearest
// terminal colour by arithmetic (the 6x6x6 cube is a grid, so its nearest point is the nearest
// level of each channel; the grey ramp is nearest at the mean), and bytes only for the cells whose
// colours changed: a cursor move where a run of them starts (forward along the row where it can),
// and a colour sequence only where the colour differs from the last.
#include "platform/display/terminal/half_block_art.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace platform {
namespace {

constexpr std::uint8_t Background = 0;
constexpr unsigned MinimumLitShare = 8;  // Lit pixels on an eighth of a half cell show in their own colour.
constexpr std::string_view UpperHalf = "\xE2\x96\x80";  // U+2580, the top half of the cell inked.

constexpr std::array<int, 6> CubeLevels = {0, 95, 135, 175, 215, 255};

// The cube level nearest to each channel value.
constexpr std::array<std::uint8_t, 256> NearestLevel = [] {
  std::array<std::uint8_t, 256> table{};
  for (int v = 0; v < 256; ++v) {
    int best = 0;
    for (int i = 1; i < 6; ++i) {
      if (std::abs(CubeLevels[i] - v) < std::abs(CubeLevels[best] - v)) best = i;
    }
    table[v] = static_cast<std::uint8_t>(best);
  }
  return table;
}();

// The sixteen colours as most terminals show them by default.
constexpr std::array<Rgb, 16> AnsiColors = {{{0, 0, 0}, {170, 0, 0}, {0, 170, 0}, {170, 85, 0},
                                             {0, 0, 170}, {170, 0, 170}, {0, 170, 170}, {170, 170, 170},
                                             {85, 85, 85}, {255, 85, 85}, {85, 255, 85}, {255, 255, 85},
                                             {85, 85, 255}, {255, 85, 255}, {85, 255, 255}, {255, 255, 255}}};

int Distance(int r, int g, int b, int r2, int g2, int b2) {
  return (r - r2) * (r - r2) + (g - g2) * (g - g2) + (b - b2) * (b - b2);
}

std::uint32_t Nearest240(int r, int g, int b) {
  const int ri = NearestLevel[r], gi = NearestLevel[g], bi = NearestLevel[b];
  const int cube = Distance(r, g, b, CubeLevels[ri], CubeLevels[gi], CubeLevels[bi]);
  const int greyStep = std::clamp(((r + g + b) / 3 - 8 + 5) / 10, 0, 23);
  const int level = 8 + 10 * greyStep;
  const int grey = Distance(r, g, b, level, level, level);
  if (grey < cube) return static_cast<std::uint32_t>(232 + greyStep);
  return static_cast<std::uint32_t>(16 + 36 * ri + 6 * gi + bi);
}

std::uint32_t Nearest16(int r, int g, int b) {
  std::uint32_t best = 0;
  int bestDistance = 1 << 30;
  for (std::uint32_t i = 0; i < AnsiColors.size(); ++i) {
    const int d = Distance(r, g, b, AnsiColors[i].r, AnsiColors[i].g, AnsiColors[i].b);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

void AppendNumber(std::string& out, std::uint32_t n) { out += std::to_string(n); }

// `ground` is 38 (foreground) or 48 (background).
void AppendColor(std::string& out, ColorDepth colors, int ground, std::uint32_t color) {
  switch (colors) {
    case ColorDepth::Truecolor:
      AppendNumber(out, static_cast<std::uint32_t>(ground));
      out += ";2;";
      AppendNumber(out, color >> 16);
      out += ';';
      AppendNumber(out, (color >> 8) & 0xFF);
      out += ';';
      AppendNumber(out, color & 0xFF);
      return;
    case ColorDepth::Indexed256:
      AppendNumber(out, static_cast<std::uint32_t>(ground));
      out += ";5;";
      AppendNumber(out, color);
      return;
    case ColorDepth::Indexed16:
      AppendNumber(out, static_cast<std::uint32_t>(ground - 8) + (color < 8 ? color : 60 + color - 8));
      return;
  }
}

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
  switch (colors_) {
    case ColorDepth::Truecolor: return static_cast<std::uint32_t>((ar << 16) | (ag << 8) | ab);
    case ColorDepth::Indexed256: return Nearest240(ar, ag, ab);
    case ColorDepth::Indexed16: return Nearest16(ar, ag, ab);
  }
  return 0;
}

void HalfBlockArt::AppendColors(std::string& out, const Cell& cell, bool needForeground) {
  const bool setForeground = needForeground && foreground_ != cell.top;
  const bool setBackground = background_ != cell.bottom;
  if (!setForeground && !setBackground) return;
  out += "\x1b[";
  if (setForeground) {
    AppendColor(out, colors_, 38, cell.top);
    foreground_ = cell.top;
  }
  if (setBackground) {
    if (setForeground) out += ';';
    AppendColor(out, colors_, 48, cell.bottom);
    background_ = cell.bottom;
  }
  out += 'm';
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
  foreground_ = background_ = -1;  // Whatever was written since, the colours are set afresh.
  for (int row = firstHalf / 2; row <= lastHalf / 2; ++row) {
    int cursorColumn = -1;  // Where the cursor is on this row; -1 not on it.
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
      if (cursorColumn >= 0 && cursorColumn < column) {
        // Forward on the same row: shorter than a move to the row and column.
        out += "\x1b[";
        if (column - cursorColumn > 1) out += std::to_string(column - cursorColumn);
        out += 'C';
      } else if (cursorColumn != column) {
        AppendCursorTo(out, layout_.row + row, layout_.column + column);
      }
      const bool solid = cell.top == cell.bottom;
      AppendColors(out, cell, !solid);
      if (solid) out += ' ';
      else out += UpperHalf;
      cursorColumn = column + 1;
      shown_[at] = cell;
      known_[at] = true;
    }
  }
}

}  // namespace platform
