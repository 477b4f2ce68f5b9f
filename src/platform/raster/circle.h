// Circle outlines, with the driver's aspect correction of the vertical radius.
#pragma once

#include <cstdint>

#include "platform/raster/surface.h"

namespace platform {

// The driver's aspect figure: the vertical radius is radius * x / y. Square pixels are 1:1.
struct Aspect {
  int x = 1;
  int y = 1;
};

// Sets the outline's pixels that lie on the screen. Radius 0 sets the centre pixel; a negative
// radius draws nothing. Returns the number of pixels set.
int DrawCircle(Surface& surface, int centerX, int centerY, int radius, std::uint8_t color, Aspect aspect = {});

}  // namespace platform
