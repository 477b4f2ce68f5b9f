// Bresenham lines with per-pixel clipping, and rectangles built from them.
#include "platform/raster/line.h"

#include <cstdlib>

namespace platform {

int DrawLine(Surface& surface, int x1, int y1, int x2, int y2, std::uint8_t color) {
  // 64-bit error terms: end points far off the screen must not overflow.
  const long long dx = std::llabs(static_cast<long long>(x2) - x1);
  const long long dy = -std::llabs(static_cast<long long>(y2) - y1);
  const int stepX = x1 < x2 ? 1 : -1;
  const int stepY = y1 < y2 ? 1 : -1;
  long long error = dx + dy;
  int x = x1;
  int y = y1;
  int painted = 0;
  for (;;) {
    if (Surface::Contains(x, y)) {
      surface.Set(x, y, color);
      ++painted;
    }
    if (x == x2 && y == y2) break;
    const long long doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x += stepX;
    }
    if (doubled <= dx) {
      error += dx;
      y += stepY;
    }
  }
  return painted;
}

int DrawRectangle(Surface& surface, int left, int top, int right, int bottom, std::uint8_t color) {
  int painted = DrawLine(surface, left, top, right, top, color);
  painted += DrawLine(surface, right, top, right, bottom, color);
  painted += DrawLine(surface, right, bottom, left, bottom, color);
  painted += DrawLine(surface, left, bottom, left, top, color);
  return painted;
}

}  // namespace platform
