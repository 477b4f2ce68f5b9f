// Palette indices as an 8-bit paletted PNG in memory, for the image protocols; through libpng.
#pragma once

#include <cstdint>
#include <string>

#include "platform/raster/palette.h"

namespace platform {

// Appends to `out` a PNG of `width` x `height` indices, row by row, with `palette` as its colours.
// Compressed for speed: it is made again for every frame. A `transparent` index from 0 to 255
// is fully transparent; -1 makes every pixel opaque.
void AppendPalettedPng(const std::uint8_t* pixels, int width, int height, const Palette& palette, std::string& out,
                       int transparent = -1);

}  // namespace platform
