// Circle outlines, with the driver's aspect correction of the vertical radius.
#pragma once

#include <cstdint>

#include "platform/driver/aspect.h"
#include "platform/raster/surface.h"

namespace platform {

// Sets the outline's pixels that lie on the screen. Radius 0 sets the centre pixel; a negative
// radius draws nothing. Returns the number of pixels set.
int DrawCircle(Surface& surface, int centerX, int centerY, int radius, std::uint8_t color, Aspect aspect = {});

}  // namespace platform
