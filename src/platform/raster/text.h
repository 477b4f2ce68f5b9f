// Text output in the built-in font: placement by justification, glyph pixels only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/raster/drawing_state.h"
#include "platform/raster/surface.h"

namespace platform {

// Where a text's first cell starts, and the cell size, for the state's justification and size.
// In 64 bits: any int position and any length at the largest size stay exact.
struct TextBox {
  std::int64_t left;
  std::int64_t top;
  int cellSize;
  std::int64_t width;  // All cells together.
};

TextBox PlaceText(const DrawingState& state, int x, int y, std::size_t length);

// Paints the lit pixels of each glyph in the state's colour; everything else keeps its colour.
// A text whose left edge falls below 0 is not drawn at all; the rest is clipped to the screen.
// Returns the number of pixels painted.
int DrawText(Surface& surface, const DrawingState& state, int x, int y, std::string_view text);

}  // namespace platform
