// Places and paints text cells, scaling each glyph pixel to a size x size square.
//
// The reference: PlainText in tests/support/plain_raster.h, every glyph pixel tested one by one,
// whose pixels these must light (text_equivalence_test, the raster fuzz harness).
#include "platform/raster/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/raster/font8x8.h"

namespace platform {

TextBox PlaceText(const DrawingState& state, int x, int y, std::size_t length) {
  const int cell = CellSize(state.charSize);
  const std::int64_t width = static_cast<std::int64_t>(length) * cell;
  TextBox box{x, y, cell, width};
  switch (state.horizontal) {
    case HorizontalJustify::Left: box.left = x; break;
    case HorizontalJustify::Center: box.left = x - width / 2 + 1; break;
    case HorizontalJustify::Right: box.left = x - width; break;
  }
  switch (state.vertical) {
    case VerticalJustify::Top: box.top = y; break;
    case VerticalJustify::Center: box.top = static_cast<std::int64_t>(y) - cell / 2; break;
    case VerticalJustify::Bottom: box.top = static_cast<std::int64_t>(y) - cell; break;
  }
  return box;
}

namespace {

// Size 1: a glyph row is eight pixels, so its lit bits become a byte mask, bit 7 the first byte,
// merged into the row in one word. The surface's slack keeps that inside the buffer.
constexpr std::array<std::uint64_t, 256> ByteMasks = [] {
  std::array<std::uint64_t, 256> masks{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    for (unsigned column = 0; column < 8; ++column) {
      if (bits & (0x80u >> column)) masks[bits] |= 0xFFULL << (8 * column);
    }
  }
  return masks;
}();

int DrawCellAtSizeOne(Surface& surface, const Glyph& glyph, int left, int top, std::uint64_t word) {
  static_assert(std::endian::native == std::endian::little && Surface::Slack >= 8);
  const int visible = std::min(8, ScreenWidth - left);  // Columns on the screen.
  const unsigned columns = (0xFF00u >> visible) & 0xFFu;
  int painted = 0;
  for (int row = 0; row < 8; ++row) {
    const unsigned bits = glyph[row] & columns;
    const int y = top + row;
    if (bits == 0 || y < 0 || y >= ScreenHeight) continue;
    std::uint8_t* first = surface.Row(y) + left;
    std::uint64_t bytes;
    std::memcpy(&bytes, first, 8);
    bytes ^= (bytes ^ word) & ByteMasks[bits];
    std::memcpy(first, &bytes, 8);
    painted += std::popcount(bits);
  }
  return painted;
}

}  // namespace

// Each glyph row's lit bits are taken a run at a time: one span per run and pixel row, however
// large the text.
int DrawText(Surface& surface, const DrawingState& state, int x, int y, std::string_view text) {
  const TextBox box = PlaceText(state, x, y, text.size());
  // Nothing of a text above or below the screen, or starting past its right edge, can show: its
  // cost is bounded by the screen, not by its length, and the rows below fit in an int.
  if (box.left < 0 || box.left >= ScreenWidth || text.empty()) return 0;
  if (box.top >= ScreenHeight || box.top + box.cellSize <= 0) return 0;
  const int textLeft = static_cast<int>(box.left), textTop = static_cast<int>(box.top);
  const int scale = box.cellSize / 8;
  const std::uint64_t word = ColorWord(state.color);
  int painted = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // i is below ScreenWidth here: the cells before it all started on the screen.
    const int cellLeft = textLeft + static_cast<int>(i) * box.cellSize;
    if (cellLeft >= ScreenWidth) break;
    const Glyph& glyph = GlyphFor(static_cast<unsigned char>(text[i]));
    if (scale == 1) {
      painted += DrawCellAtSizeOne(surface, glyph, cellLeft, textTop, word);
      continue;
    }
    for (int row = 0; row < 8; ++row) {
      unsigned bits = glyph[row];  // Bit 7 is the leftmost column.
      if (bits == 0) continue;
      const int top = std::max(textTop + row * scale, 0);
      const int bottom = std::min(textTop + (row + 1) * scale, ScreenHeight);
      if (top >= bottom) continue;
      int column = 0;
      while (bits != 0) {
        const int gap = std::countl_zero(static_cast<std::uint8_t>(bits));
        const int run = std::countl_one(static_cast<std::uint8_t>(bits << gap));
        const int left = cellLeft + (column + gap) * scale;
        const int right = std::min(left + run * scale, ScreenWidth);
        column += gap + run;
        bits = (bits << (gap + run)) & 0xFF;
        if (right <= left) break;  // This run, and any after it, start past the right edge.
        for (int py = top; py < bottom; ++py) FillSpan(surface.Row(py) + left, right - left, word);
        painted += (right - left) * (bottom - top);
      }
    }
  }
  return painted;
}

}  // namespace platform
