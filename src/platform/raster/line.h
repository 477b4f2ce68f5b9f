// Straight lines and rectangles, clipped to the screen.
#pragma once

#include <cstdint>

#include "platform/raster/surface.h"

namespace platform {

// Sets the pixels of the Bresenham line from (x1, y1) to (x2, y2), both ends included, that lie
// on the screen. End points may lie anywhere. Returns the number of pixels set.
int DrawLine(Surface& surface, int x1, int y1, int x2, int y2, std::uint8_t color);

// The outline of the rectangle with the given corners, in any order. Returns pixels set.
int DrawRectangle(Surface& surface, int left, int top, int right, int bottom, std::uint8_t color);

}  // namespace platform
