// Places and paints text cells, scaling each glyph pixel to a size x size square.
#include "platform/raster/text.h"

#include <algorithm>
#include <cstring>

#include "platform/raster/font8x8.h"

namespace platform {

TextBox PlaceText(const DrawingState& state, int x, int y, std::size_t length) {
  const int cell = CellSize(state.charSize);
  const int width = static_cast<int>(length) * cell;
  TextBox box{x, y, cell, width};
  switch (state.horizontal) {
    case HorizontalJustify::Left: box.left = x; break;
    case HorizontalJustify::Center: box.left = x - width / 2 + 1; break;
    case HorizontalJustify::Right: box.left = x - width; break;
  }
  switch (state.vertical) {
    case VerticalJustify::Top: box.top = y; break;
    case VerticalJustify::Center: box.top = y - cell / 2; break;
    case VerticalJustify::Bottom: box.top = y - cell; break;
  }
  return box;
}

int DrawText(Surface& surface, const DrawingState& state, int x, int y, std::string_view text) {
  const TextBox box = PlaceText(state, x, y, text.size());
  if (box.left < 0 || text.empty()) return 0;
  const int scale = box.cellSize / 8;
  int painted = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int cellLeft = box.left + static_cast<int>(i) * box.cellSize;
    if (cellLeft >= ScreenWidth) break;
    const Glyph& glyph = GlyphFor(static_cast<unsigned char>(text[i]));
    for (int row = 0; row < 8; ++row) {
      const std::uint8_t bits = glyph[row];
      if (bits == 0) continue;
      const int top = std::max(box.top + row * scale, 0);
      const int bottom = std::min(box.top + (row + 1) * scale, ScreenHeight);
      for (int column = 0; column < 8; ++column) {
        if ((bits & (0x80 >> column)) == 0) continue;
        const int left = cellLeft + column * scale;
        const int right = std::min(left + scale, ScreenWidth);
        if (right <= left) continue;
        for (int py = top; py < bottom; ++py) {
          std::memset(surface.Row(py) + left, state.color, static_cast<std::size_t>(right - left));
          painted += right - left;
        }
      }
    }
  }
  return painted;
}

}  // namespace platform
