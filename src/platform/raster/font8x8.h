// The built-in 8x8 bitmap font: our own glyphs for printable ASCII and the solid block.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

// One glyph: eight rows, top first; bit 7 of each row is the leftmost pixel.
using Glyph = std::array<std::uint8_t, 8>;

inline constexpr unsigned char SolidBlock = 219;  // The character that fills its whole cell.

const Glyph& GlyphFor(unsigned char code);  // Characters without a glyph are blank.

}  // namespace platform
