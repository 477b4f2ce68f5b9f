// Every step taken, every pixel tested against the screen, nothing skipped or merged.
#include "support/wide_reference_raster.h"

#include <cstdlib>

#include "platform/raster/font8x8.h"

namespace testing_support {
namespace {

using platform::Surface;
// Ellipse multiplies squared radii together: with both radii near 2^31, 4 * rx2 * ry2 comes close
// to 2^126, far past long long but still inside a signed 128-bit integer.
__extension__ using Wide = __int128;

struct Plotter {
  Surface& surface;
  std::uint8_t color;
  int painted = 0;

  // Coordinates are tested while still long long, so the casts to int below see on-screen values
  // only.
  void operator()(long long x, long long y) {
    if (x < 0 || x >= platform::ScreenWidth || y < 0 || y >= platform::ScreenHeight) return;
    // Repeats of a pixel count once, as in the primitives; the reference colour is never 0.
    if (surface.At(static_cast<int>(x), static_cast<int>(y)) != color) ++painted;
    surface.Set(static_cast<int>(x), static_cast<int>(y), color);
  }
};

// When dx or dy is 0 some of the four mirror points coincide; the plotter's colour test keeps them
// from being counted twice.
void PlotQuad(Plotter& plot, long long cx, long long cy, long long dx, long long dy) {
  plot(cx + dx, cy + dy);
  plot(cx - dx, cy + dy);
  plot(cx + dx, cy - dy);
  plot(cx - dx, cy - dy);
}

void Ellipse(Plotter& plot, long long cx, long long cy, long long rx, long long ry) {
  // A zero radius leaves a straight segment through the centre, or the centre pixel alone if both
  // are zero.
  if (rx == 0 || ry == 0) {
    for (long long d = 0; d <= rx; ++d) PlotQuad(plot, cx, cy, d, 0);
    for (long long d = 0; d <= ry; ++d) PlotQuad(plot, cx, cy, 0, d);
    return;
  }
  const Wide rx2 = Wide{rx} * rx, ry2 = Wide{ry} * ry;
  Wide x = 0, y = ry;
  // This is the midpoint test multiplied by four, which keeps its quarter term whole. For rx 4 and
  // ry 2 it starts at 16 - 128 + 16 = -96, and the quadrant comes out as (0,2), (1,2), (2,2),
  // (3,1), (4,0).
  Wide decision = 4 * ry2 - 4 * rx2 * ry + rx2;
  // While the curve is flatter than 45 degrees, each step moves one column and sometimes one row.
  while (ry2 * x <= rx2 * y) {
    PlotQuad(plot, cx, cy, static_cast<long long>(x), static_cast<long long>(y));
    if (decision < 0) {
      decision += 4 * ry2 * (2 * x + 3);
    } else {
      decision += 4 * ry2 * (2 * x + 3) - 8 * rx2 * (y - 1);
      --y;
    }
    ++x;
  }
  // On the steep part each step moves one row instead, so the decision is worked out afresh for
  // the midpoint (x + 1/2, y - 1), again times four. The loop includes y = 0, the widest row.
  decision = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
  while (y >= 0) {
    PlotQuad(plot, cx, cy, static_cast<long long>(x), static_cast<long long>(y));
    if (decision > 0) {
      decision += 4 * rx2 * (3 - 2 * y);
    } else {
      decision += 8 * ry2 * (x + 1) + 4 * rx2 * (3 - 2 * y);
      ++x;
    }
    --y;
  }
}

}  // namespace

int ReferenceLine(Surface& surface, int x1, int y1, int x2, int y2, std::uint8_t color) {
  Plotter plot{surface, color};
  long long x = x1, y = y1;
  // One operand is widened before the subtraction because the distance between two ints may not
  // fit in an int.
  const long long dx = std::llabs(static_cast<long long>(x2) - x1);
  const long long dy = -std::llabs(static_cast<long long>(y2) - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  long long error = dx + dy;
  for (;;) {
    plot(x, y);
    // The test follows the plot, so both end points are painted and a line of zero length paints
    // one pixel.
    if (x == x2 && y == y2) break;
    // Both tests below use this value from before either changes the error, and both may pass,
    // giving a diagonal step. From (0,0) to (3,1) the error starts at 2 and the pixels are (0,0),
    // (1,0), (2,1), (3,1).
    const long long doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x += sx;
    }
    if (doubled <= dx) {
      error += dx;
      y += sy;
    }
  }
  return plot.painted;
}

int ReferenceCircle(Surface& surface, int centerX, int centerY, int radius, std::uint8_t color,
                    platform::Aspect aspect) {
  if (radius < 0) return 0;
  Plotter plot{surface, color};
  if (aspect.x != aspect.y && aspect.x > 0 && aspect.y > 0) {
    // Rounds to the nearest row: radius 10 with aspect 3:4 gives (30 + 2) / 4 = 8. Equal or
    // non-positive aspects never get here and draw a plain circle, which also rules out a division
    // by zero.
    const long long vertical = (static_cast<long long>(radius) * aspect.x + aspect.y / 2) / aspect.y;
    Ellipse(plot, centerX, centerY, radius, vertical);
    return plot.painted;
  }
  // Walks one octant from the top to the diagonal and mirrors it by swapping x and y. Radius 3
  // visits (0,3), (1,3), (2,2); radius 0 paints only the centre.
  long long x = 0, y = radius, decision = 1 - static_cast<long long>(radius);
  while (x <= y) {
    PlotQuad(plot, centerX, centerY, x, y);
    PlotQuad(plot, centerX, centerY, y, x);
    if (decision < 0) {
      decision += 2 * x + 3;
    } else {
      decision += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
  return plot.painted;
}

int ReferenceText(Surface& surface, const platform::DrawingState& state, int x, int y, std::string_view text) {
  using platform::HorizontalJustify;
  using platform::VerticalJustify;
  const long long cell = platform::CellSize(state.charSize);
  const long long width = static_cast<long long>(text.size()) * cell;
  long long left = x, top = y;
  // Three characters in cells of 8 are 24 wide, so centring on x = 100 starts at 100 - 12 + 1 =
  // 89.
  if (state.horizontal == HorizontalJustify::Center) left = x - width / 2 + 1;
  if (state.horizontal == HorizontalJustify::Right) left = x - width;
  if (state.vertical == VerticalJustify::Center) top = y - cell / 2;
  if (state.vertical == VerticalJustify::Bottom) top = y - cell;
  // Text that would start left of the screen is dropped whole, while text running over another
  // edge is clipped pixel by pixel.
  if (left < 0 || text.empty()) return 0;
  const long long scale = cell / 8;
  Plotter plot{surface, state.color};
  for (std::size_t i = 0; i < text.size(); ++i) {
    const platform::Glyph& glyph = platform::GlyphFor(static_cast<unsigned char>(text[i]));
    const long long cellLeft = left + static_cast<long long>(i) * cell;
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        // The top bit of a glyph row is its leftmost column.
        if ((glyph[row] & (0x80 >> column)) == 0) continue;
        for (long long dy = 0; dy < scale; ++dy) {
          for (long long dx = 0; dx < scale; ++dx) plot(cellLeft + column * scale + dx, top + row * scale + dy);
        }
      }
    }
  }
  return plot.painted;
}

int ReferenceImage(Surface& surface, int x, int y, std::span<const std::uint8_t> record, platform::PutMode mode) {
  if (record.size() < 4) return 0;
  // The record opens with width - 1 and height - 1 as little-endian 16-bit values, so bytes 31, 0
  // mean 32 pixels.
  const long long width = (record[0] | (record[1] << 8)) + 1;
  const long long height = (record[2] | (record[3] << 8)) + 1;
  if (static_cast<long long>(record.size()) - 4 < width * height) return 0;
  // An image that overhangs the left, top or right edge is refused whole; one that overhangs the
  // bottom loses only its lower rows.
  if (x < 0 || y < 0 || x + width - 1 > platform::ScreenWidth - 1) return 0;
  int painted = 0;
  for (long long row = 0; row < height; ++row) {
    if (y + row >= platform::ScreenHeight) break;
    for (long long column = 0; column < width; ++column) {
      const std::uint8_t source = record[4 + static_cast<std::size_t>(row * width + column)];
      const int px = static_cast<int>(x + column), py = static_cast<int>(y + row);
      const std::uint8_t target = surface.At(px, py);
      std::uint8_t result = source;
      switch (mode) {
        case platform::PutMode::Copy: result = source; break;
        case platform::PutMode::Xor: result = target ^ source; break;
        case platform::PutMode::Or: result = target | source; break;
        case platform::PutMode::And: result = target & source; break;
        case platform::PutMode::Not: result = static_cast<std::uint8_t>(~source); break;
      }
      surface.Set(px, py, result);
      // Each pixel written counts here, even if its value did not change, unlike in Plotter.
      ++painted;
    }
  }
  return painted;
}

}  // namespace testing_support
