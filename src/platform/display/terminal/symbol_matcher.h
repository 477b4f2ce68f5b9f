// Picks the symbol and the two colours that draw a cell of 8x8 pixels closest to the picture.
#pragma once

#include <array>
#include <cstdint>

#include "platform/raster/palette.h"

namespace platform {

inline constexpr int CellPixels = 64;  // 8x8, row by row.

using CellPicture = std::array<Rgb, CellPixels>;

struct SymbolChoice {
  std::size_t symbol = 0;  // Into SymbolMasks().
  Rgb foreground{};        // Of the symbol's ink...
  Rgb background{};        // ...and of the rest of the cell.
  friend bool operator==(const SymbolChoice&, const SymbolChoice&) = default;
};

// The symbol whose ink and the rest, each in its own mean colour, differ least from the cell
// (the sum of squared channel differences). A cell of one colour is the space on that colour.
SymbolChoice ChooseSymbol(const CellPicture& cell);

}  // namespace platform
