// The simplest correct primitives, as anyone would first write them: the obvious loops that
// our optimised raster is held against.
#pragma once

#include <cstdint>

namespace bench {

inline constexpr int CanvasWidth = 800;
inline constexpr int CanvasHeight = 600;

// Bresenham's line, every pixel tested against the screen; both end points included.
void PlainLine(std::uint8_t* pixels, int x1, int y1, int x2, int y2, std::uint8_t color);

// The midpoint circle, eight mirrored points a step, each tested against the screen.
void PlainCircle(std::uint8_t* pixels, int centerX, int centerY, int radius, std::uint8_t color);

}  // namespace bench
