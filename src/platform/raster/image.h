// Image records and PutImage's blit: header (width - 1, height - 1), then row-major pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/raster/surface.h"

namespace platform {

enum class PutMode { Copy = 0, Xor = 1, Or = 2, And = 3, Not = 4 };

struct ImageSize {
  int width;
  int height;
};

// The size a record's header declares, if the record is long enough to hold its pixels.
std::optional<ImageSize> ReadImageSize(std::span<const std::uint8_t> record);

// Draws the record at (x, y). Nothing at all is drawn when x or y is negative, when the rightmost
// column would pass the screen's last column, or when the record is shorter than its header says;
// rows below the screen are left out. Returns the number of pixels written.
int DrawImage(Surface& surface, int x, int y, std::span<const std::uint8_t> record, PutMode mode);

}  // namespace platform
