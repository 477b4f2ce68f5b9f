// Each cell's screen pixels are averaged down to 8x8 (area weights, exact in integers), the
// symbol matcher picks the symbol and its two colours, and only the cells whose screen pixels
// changed are chosen again: a frame costs what changed in it, not the whole picture. A cell of one
// palette index is the space on that colour at once.
#include "platform/display/terminal/symbol_art.h"

#include <algorithm>
#include <bit>
#include <cstring>  // Required for: std::memcpy()

#include "platform/display/terminal/cell_writer.h"
#include "platform/display/terminal/symbol_masks.h"
#include "platform/display/terminal/terminal_colors.h"

namespace platform {
namespace {

constexpr int Side = 8;  // A cell's pixels along each axis.

std::string Utf8Of(char32_t c) {  // The symbols lie below U+10000.
  std::string bytes;
  if (c < 0x80) {
    bytes += static_cast<char>(c);
  } else if (c < 0x800) {
    bytes += static_cast<char>(0xC0 | (c >> 6));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    bytes += static_cast<char>(0xE0 | (c >> 12));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  }
  return bytes;
}

}  // namespace

SymbolArt::SymbolArt(ColorDepth colors) : colors_(colors) {
  for (const SymbolMask& mask : SymbolMasks()) glyphs_.push_back(Utf8Of(mask.symbol));
}

// Cell i covers screen pixels [i * pixels / cells, (i + 1) * pixels / cells), at least one. Its
// pixel k covers [k * size, (k + 1) * size) in eighths of a screen pixel.
SymbolArt::Axis SymbolArt::MakeAxis(int cells, int pixels) {
  Axis axis;
  axis.firstOf.assign(static_cast<std::size_t>(pixels), cells);
  axis.lastOf.assign(static_cast<std::size_t>(pixels), 0);
  for (int i = 0; i < cells; ++i) {
    const int first = std::min(static_cast<int>(static_cast<long>(i) * pixels / cells), pixels - 1);
    const int size = std::max(1, static_cast<int>(static_cast<long>(i + 1) * pixels / cells) - first);
    axis.edges.push_back(first);
    axis.sizes.push_back(size);
    for (int p = first; p < first + size; ++p) {
      axis.firstOf[static_cast<std::size_t>(p)] = std::min(axis.firstOf[static_cast<std::size_t>(p)], i);
      axis.lastOf[static_cast<std::size_t>(p)] = i;
    }
    std::vector<Taps> taps(Side);
    for (int k = 0; k < Side; ++k) {
      const int from = k * size, to = (k + 1) * size;  // In eighths.
      taps[static_cast<std::size_t>(k)].first = from / Side;
      for (int s = from / Side; s * Side < to; ++s) {
        taps[static_cast<std::size_t>(k)].weights.push_back(std::min(to, (s + 1) * Side) - std::max(from, s * Side));
      }
    }
    axis.taps.push_back(std::move(taps));
  }
  return axis;
}

void SymbolArt::SetLayout(const PictureLayout& layout) {
  layout_ = layout;
  across_ = MakeAxis(layout.columns, ScreenWidth);
  down_ = MakeAxis(layout.rows, ScreenHeight);
  const std::size_t cells = static_cast<std::size_t>(layout.columns) * static_cast<std::size_t>(layout.rows);
  shown_.assign(cells, Cell{});
  known_.assign(cells, false);
  changed_.assign(cells, false);
  seenKnown_ = false;
}

// Marks the cells of every changed byte of the box, compared a word at a time with the screen
// seen last; then that screen takes the box's pixels.
void SymbolArt::MarkChanged(const Surface& screen, const ScreenBox& changed) {
  const int columns = layout_.columns;
  const auto mark = [&](int y, int from, int to) {  // Screen columns [from, to] of row y.
    for (int r = down_.firstOf[static_cast<std::size_t>(y)]; r <= down_.lastOf[static_cast<std::size_t>(y)]; ++r) {
      const std::size_t row = static_cast<std::size_t>(r) * static_cast<std::size_t>(columns);
      for (int c = across_.firstOf[static_cast<std::size_t>(from)]; c <= across_.lastOf[static_cast<std::size_t>(to)]; ++c) {
        changed_[row + static_cast<std::size_t>(c)] = true;
      }
    }
  };
  const int left = changed.left, right = changed.left + changed.width;
  for (int y = changed.top; y < changed.top + changed.height; ++y) {
    std::uint8_t* was = seen_.Row(y);
    const std::uint8_t* now = screen.Row(y);
    if (!seenKnown_) {
      mark(y, left, right - 1);
    } else {
      int x = left;
      for (; x + 8 <= right; x += 8) {
        std::uint64_t a, b;
        std::memcpy(&a, was + x, 8);
        std::memcpy(&b, now + x, 8);
        if (a == b) continue;
        const std::uint64_t difference = a ^ b;
        mark(y, x + std::countr_zero(difference) / 8, x + 7 - std::countl_zero(difference) / 8);
      }
      for (; x < right; ++x) {
        if (was[x] != now[x]) mark(y, x, x);
      }
    }
    std::memcpy(was + left, now + left, static_cast<std::size_t>(right - left));
  }
  seenKnown_ = true;
}

CellPicture SymbolArt::CellOf(const Surface& screen, const Palette& palette, int row, int column) const {
  const int x0 = across_.edges[static_cast<std::size_t>(column)], y0 = down_.edges[static_cast<std::size_t>(row)];
  const int width = across_.sizes[static_cast<std::size_t>(column)], height = down_.sizes[static_cast<std::size_t>(row)];
  const std::vector<Taps>& acrossTaps = across_.taps[static_cast<std::size_t>(column)];
  const std::vector<Taps>& downTaps = down_.taps[static_cast<std::size_t>(row)];
  // Each screen row of the cell averaged across into eight, then eight such rows down.
  struct Channels {
    int r = 0, g = 0, b = 0;
  };
  std::vector<std::array<Channels, Side>> across(static_cast<std::size_t>(height));
  for (int t = 0; t < height; ++t) {
    const std::uint8_t* pixels = screen.Row(y0 + t) + x0;
    for (int k = 0; k < Side; ++k) {
      const Taps& taps = acrossTaps[static_cast<std::size_t>(k)];
      Channels sum;
      for (std::size_t s = 0; s < taps.weights.size(); ++s) {
        const Rgb c = palette[pixels[taps.first + static_cast<int>(s)]];
        sum.r += c.r * taps.weights[s];
        sum.g += c.g * taps.weights[s];
        sum.b += c.b * taps.weights[s];
      }
      across[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)] = sum;
    }
  }
  CellPicture cell;
  const long area = static_cast<long>(width) * height;  // The weights' total, in 64ths of a pixel.
  for (int j = 0; j < Side; ++j) {
    const Taps& taps = downTaps[static_cast<std::size_t>(j)];
    for (int k = 0; k < Side; ++k) {
      long r = 0, g = 0, b = 0;
      for (std::size_t t = 0; t < taps.weights.size(); ++t) {
        const Channels& c = across[static_cast<std::size_t>(taps.first) + t][static_cast<std::size_t>(k)];
        r += static_cast<long>(c.r) * taps.weights[t];
        g += static_cast<long>(c.g) * taps.weights[t];
        b += static_cast<long>(c.b) * taps.weights[t];
      }
      cell[static_cast<std::size_t>(Side * j + k)] = {static_cast<std::uint8_t>((r + area / 2) / area),
                                                      static_cast<std::uint8_t>((g + area / 2) / area),
                                                      static_cast<std::uint8_t>((b + area / 2) / area)};
    }
  }
  return cell;
}

SymbolArt::Cell SymbolArt::Choose(const Surface& screen, const Palette& palette, int row, int column) const {
  const int x0 = across_.edges[static_cast<std::size_t>(column)], y0 = down_.edges[static_cast<std::size_t>(row)];
  const int width = across_.sizes[static_cast<std::size_t>(column)], height = down_.sizes[static_cast<std::size_t>(row)];
  const std::uint8_t index = screen.Row(y0)[x0];
  bool flat = true;
  for (int t = 0; t < height && flat; ++t) {
    const std::uint8_t* pixels = screen.Row(y0 + t) + x0;
    flat = std::all_of(pixels, pixels + width, [index](std::uint8_t p) { return p == index; });
  }
  const auto terminal = [this](const Rgb& c) { return TerminalColor(colors_, c.r, c.g, c.b); };
  if (flat) {
    const std::uint32_t color = terminal(palette[index]);
    return {0, color, color};
  }
  const SymbolChoice choice = ChooseSymbol(CellOf(screen, palette, row, column));
  const std::uint32_t background = terminal(choice.background);
  return {static_cast<std::uint32_t>(choice.symbol), choice.symbol == 0 ? background : terminal(choice.foreground),
          background};
}

void SymbolArt::Write(const Surface& screen, const Palette& palette, const ScreenBox& changed, std::string& out) {
  if (changed.Empty() || shown_.empty()) return;
  MarkChanged(screen, changed);
  CellWriter cells(out, colors_, layout_);  // Whatever was written since, the colours are set afresh.
  const int firstRow = down_.firstOf[static_cast<std::size_t>(changed.top)];
  const int lastRow = down_.lastOf[static_cast<std::size_t>(changed.top + changed.height - 1)];
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = 0; column < layout_.columns; ++column) {
      const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(layout_.columns) +
                             static_cast<std::size_t>(column);
      if (!changed_[at]) continue;
      changed_[at] = false;
      const Cell cell = Choose(screen, palette, row, column);
      if (known_[at] && shown_[at] == cell) continue;
      cells.Write(row, column, cell.foreground, cell.symbol != 0, cell.background, glyphs_[cell.symbol]);
      shown_[at] = cell;
      known_[at] = true;
    }
  }
}

}  // namespace platform
