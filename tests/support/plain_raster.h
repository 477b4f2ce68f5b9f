// The simplest correct primitives, as anyone would first write them: the loops our optimised
// raster is held to, pixel for pixel, in the tests and in the benchmarks.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>
#include <string_view>
#include <utility>

#include "platform/raster/circle.h"
#include "platform/raster/drawing_state.h"
#include "platform/raster/image.h"
#include "platform/raster/surface.h"

namespace testing_support {

// Calls plot(x, y) for every step of Bresenham's error-term loop from (x1, y1) to (x2, y2), both
// end points included, whether the point is on the screen or not.
template <class Plot>
void WalkPlainLine(int x1, int y1, int x2, int y2, Plot&& plot) {
  const long long dx = std::llabs(static_cast<long long>(x2) - x1);
  const long long dy = -std::llabs(static_cast<long long>(y2) - y1);
  const int stepX = x1 < x2 ? 1 : -1;
  const int stepY = y1 < y2 ? 1 : -1;
  long long error = dx + dy;
  for (;;) {
    plot(x1, y1);
    if (x1 == x2 && y1 == y2) return;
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

// Calls plot(x, y) for the eight mirror images of every step of the midpoint circle, repeats
// included (the first and a diagonal step have only four distinct ones). In 64 bits, so that any
// int centre and radius give the exact points, however far off the screen.
template <class Plot>
void WalkPlainCircle(int centerX, int centerY, int radius, Plot&& plot) {
  long long x = 0;
  long long y = radius;
  long long decision = 1 - static_cast<long long>(radius);
  while (x <= y) {
    for (const auto& [dx, dy] : {std::pair{x, y}, {y, x}}) {
      plot(centerX + dx, centerY + dy);
      plot(centerX - dx, centerY + dy);
      plot(centerX + dx, centerY - dy);
      plot(centerX - dx, centerY - dy);
    }
    if (decision < 0) {
      decision += 2 * x + 3;
    } else {
      decision += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
}

// Bresenham's line, every step taken and every pixel tested against the screen. Returns the
// pixels set.
int PlainLine(platform::Surface& surface, int x1, int y1, int x2, int y2, std::uint8_t color);

// The same pixels, with the end points clipped first: the steps that land on the screen are found
// from the line's closed form, then walked with the error term and no test per pixel. End points
// within +-2^28 of the screen (every product fits in 64 bits). Returns the pixels set.
int ClippedPlainLine(platform::Surface& surface, int x1, int y1, int x2, int y2, std::uint8_t color);

// The midpoint circle, eight mirrored points a step, each tested against the screen.
void PlainCircle(platform::Surface& surface, int centerX, int centerY, int radius, std::uint8_t color);

// Circle's outline: the midpoint circle for a square aspect figure, else the midpoint ellipse
// (vertical radius radius * aspect.x / aspect.y, rounded) in 128-bit arithmetic; each point
// tested against the screen. Returns the pixels set, repeats once.
int PlainOutline(platform::Surface& surface, int centerX, int centerY, int radius, std::uint8_t color,
                 platform::Aspect aspect);

// PutImage's rule pixel by pixel: nothing when x or y is negative or the rightmost column passes
// the screen, rows below the screen left out. Returns the pixels written.
int PlainImage(platform::Surface& surface, int x, int y, std::span<const std::uint8_t> record, platform::PutMode mode);

using PixelSet = std::set<std::pair<int, int>>;  // (x, y) pairs.

PixelSet PlainCirclePixels(int centerX, int centerY, int radius);  // On the screen, repeats once.

// Every lit glyph pixel as a size x size square of the state's colour, placed by the state's
// justification, each screen pixel tested, in 64 bits for any position. Returns the pixels set.
int PlainText(platform::Surface& surface, const platform::DrawingState& state, int x, int y, std::string_view text);

}  // namespace testing_support
