// The plain loops: per-pixel clipping, no spans, no special cases.
#include "reference_raster.h"

#include <cstdlib>

namespace bench {
namespace {

void PlotClipped(std::uint8_t* pixels, int x, int y, std::uint8_t color) {
  // Both coordinates are tested before the row-major index is formed, since x = 800 on row 0 would
  // otherwise land on the first pixel of row 1. The largest index is 599 * 800 + 799 = 479999.
  if (x >= 0 && x < CanvasWidth && y >= 0 && y < CanvasHeight) pixels[y * CanvasWidth + x] = color;
}

}  // namespace

void PlainLine(std::uint8_t* pixels, int x1, int y1, int x2, int y2, std::uint8_t color) {
  // Widening before the subtraction keeps far-apart int coordinates from overflowing.
  const long long dx = std::llabs(static_cast<long long>(x2) - x1);
  const long long dy = -std::llabs(static_cast<long long>(y2) - y1);
  const int stepX = x1 < x2 ? 1 : -1;
  const int stepY = y1 < y2 ? 1 : -1;
  long long error = dx + dy;
  for (;;) {
    PlotClipped(pixels, x1, y1, color);
    if (x1 == x2 && y1 == y2) break;
    // Saved once so both tests see the same value even after the first changes error; when both
    // pass, the step is diagonal. From (0,0) to (3,1), error starts at 2 and the pixels are (0,0),
    // (1,0), (2,1), (3,1).
    const long long doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x1 += stepX;
    }
    if (doubled <= dx) {
      error += dx;
      y1 += stepY;
    }
  }
}

void PlainCircle(std::uint8_t* pixels, int centerX, int centerY, int radius, std::uint8_t color) {
  int x = 0;
  int y = radius;
  // With radius 3 the decision runs -2, 1, 2 and the octant points are (0,3), (1,3), (2,2). Radius
  // 0 plots just the centre, and a negative radius draws nothing.
  int decision = 1 - radius;
  while (x <= y) {
    PlotClipped(pixels, centerX + x, centerY + y, color);
    PlotClipped(pixels, centerX - x, centerY + y, color);
    PlotClipped(pixels, centerX + x, centerY - y, color);
    PlotClipped(pixels, centerX - x, centerY - y, color);
    PlotClipped(pixels, centerX + y, centerY + x, color);
    PlotClipped(pixels, centerX - y, centerY + x, color);
    PlotClipped(pixels, centerX + y, centerY - x, color);
    PlotClipped(pixels, centerX - y, centerY - x, color);
    if (decision < 0) {
      decision += 2 * x + 3;
    } else {
      decision += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
}

}  // namespace bench
