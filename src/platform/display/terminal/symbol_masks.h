// The symbols character art draws with, each as the 8x8 mask of the cell its ink covers.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

struct SymbolMask {
  char32_t symbol;
  std::uint64_t ink;  // Bit 8 * row + column, rows from the top, columns from the left.
};

// The space, the full block, the block elements (halves, eighths, quadrants; not the shades) and
// every box-drawing character: the set chafa's block and border symbols make. The space first.
std::span<const SymbolMask> SymbolMasks();

}  // namespace platform
