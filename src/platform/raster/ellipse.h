// The midpoint ellipse that Circle draws when the driver's aspect figure is not square.
#pragma once

#include <cstdint>

#include "platform/raster/surface.h"

namespace platform {

// Sets the outline's pixels that lie on the screen, for radii 0..INT_MAX horizontally and up to
// INT_MAX * 10000 vertically, and any int centre. Returns the pixels set, each once.
int DrawEllipse(Surface& surface, std::int64_t centerX, std::int64_t centerY, std::int64_t radiusX,
                std::int64_t radiusY, std::uint8_t color);

}  // namespace platform
