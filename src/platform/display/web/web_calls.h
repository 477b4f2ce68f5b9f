// What the web front end and the page's snapshot download share: the palette in the byte layout
// the page reads.
#pragma once

#include <cstdint>

#include "platform/raster/palette.h"

namespace platform {

// The palette as 768 bytes, R G B for each index in turn.
inline const std::uint8_t* PaletteBytes(const Palette& palette) {
  static_assert(sizeof(Palette) == 256 * 3, "Rgb is three bytes with no padding");
  return reinterpret_cast<const std::uint8_t*>(palette.data());
}

}  // namespace platform
