// The plain loops: per-pixel clipping or end points clipped by arithmetic, no spans, no special cases.
#include "support/plain_raster.h"

#include <algorithm>
#include <cstddef>

#include "platform/raster/font8x8.h"
#include "platform/raster/text.h"

namespace testing_support {

using platform::ScreenHeight;
using platform::ScreenWidth;
using platform::Surface;

namespace {

// Draws lines, circles, ellipses, images and text with direct loops, as a reference for comparing
// pixels and counts. Most shapes test each point with OnScreen or Surface::Contains just before
// setting it; ClippedPlainLine instead works out the visible steps beforehand and walks only
// those. Outlines are first gathered in a PixelSet and then painted by DrawPoints, so points that
// mirror onto each other are counted once. Coordinates are kept in 64 bits until they are known to
// be on the screen.
bool OnScreen(long long x, long long y) { return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight; }

std::size_t DrawPoints(Surface& surface, std::uint8_t color, const PixelSet& pixels) {
  for (const auto& [x, y] : pixels) surface.Set(x, y, color);
  return pixels.size();
}

}  // namespace

int PlainLine(Surface& surface, int x1, int y1, int x2, int y2, std::uint8_t color) {
  int painted = 0;
  WalkPlainLine(x1, y1, x2, y2, [&](int x, int y) {
    if (!Surface::Contains(x, y)) return;
    surface.Set(x, y, color);
    ++painted;
  });
  return painted;
}

// Stepping the major axis, whose extent L is the larger of |dx| and |dy| (x on a tie), step i
// lies at minor offset m(i) = floor((2iS + L) / 2L), S the minor extent: the loop above in closed
// form. The steps on the screen are one stretch of i, bounded by each axis in turn.
int ClippedPlainLine(Surface& surface, int x1, int y1, int x2, int y2, std::uint8_t color) {
  // Widened before subtracting, since the difference of two ints may not fit in an int.
  const long long dx = static_cast<long long>(x2) - x1;
  const long long dy = static_cast<long long>(y2) - y1;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long major = std::llabs(xMajor ? dx : dy);
  const long long minor = std::llabs(xMajor ? dy : dx);
  const long long a1 = xMajor ? x1 : y1;
  const long long b1 = xMajor ? y1 : x1;
  const int stepA = (xMajor ? dx : dy) >= 0 ? 1 : -1;
  const int stepB = (xMajor ? dy : dx) >= 0 ? 1 : -1;
  const long long limitA = xMajor ? ScreenWidth : ScreenHeight;
  const long long limitB = xMajor ? ScreenHeight : ScreenWidth;

  // The major axis: a1 + stepA * i within [0, limitA).
  long long first = stepA > 0 ? std::max(0LL, -a1) : std::max(0LL, a1 - (limitA - 1));
  // A start beyond the edge the line is heading for makes last negative. As first is never below
  // 0, the later comparison then returns 0.
  long long last = stepA > 0 ? std::min(major, limitA - 1 - a1) : std::min(major, a1);
  // The minor axis: the offsets m that keep b1 + stepB * m within [0, limitB).
  const long long low = std::max(0LL, stepB > 0 ? -b1 : b1 - (limitB - 1));
  const long long high = std::min(minor, stepB > 0 ? limitB - 1 - b1 : b1);
  if (high < low) return 0;
  // Smallest i with m(i) >= low, rounded up. From (0,-2) to (8,2), L is 8, S is 4 and low is 2, so
  // first = (3*8 + 8 - 1) / 8 = 3, where m is 2 and y is 0. The divisor is not 0: low > 0 and high
  // >= low force minor above 0.
  if (low > 0) first = std::max(first, ((2 * low - 1) * major + 2 * minor - 1) / (2 * minor));
  // Largest i with m(i) <= high. Here high < minor, and high is at least 0, so minor is again
  // above 0.
  if (high < minor) last = std::min(last, ((2 * high + 1) * major - 1) / (2 * minor));
  if (last < first) return 0;

  // A single-point line has major 0; the floor of 1 keeps the division and remainder below
  // defined, and the loop then paints one pixel.
  const long long twoMajor = std::max(2 * major, 1LL);
  // The numerator of m(first). Its quotient gives the minor offset and its remainder the error
  // term, as if the skipped steps had been walked. In the example above it is 2*3*4 + 8 = 32, so
  // with twoMajor 16 the offset is 2 and the remainder 0.
  const long long start = 2 * first * minor + major;
  long long remainder = start % twoMajor;
  const long long a = a1 + stepA * first;
  const long long b = b1 + stepB * (start / twoMajor);
  std::uint8_t* pixel = surface.Row(static_cast<int>(xMajor ? b : a)) + (xMajor ? a : b);
  // One row down is ScreenWidth bytes further on, so these steps rely on the surface storing its
  // rows without gaps.
  const std::ptrdiff_t majorStep = xMajor ? stepA : stepA * ScreenWidth;
  const std::ptrdiff_t minorStep = xMajor ? stepB * ScreenWidth : stepB;
  for (long long i = first; i <= last; ++i) {
    *pixel = color;
    pixel += majorStep;
    remainder += 2 * minor;
    // One subtraction is enough: minor never exceeds major, so the remainder grows by at most
    // twoMajor a step.
    if (remainder >= twoMajor) {
      remainder -= twoMajor;
      pixel += minorStep;
    }
  }
  return static_cast<int>(last - first + 1);
}

void PlainCircle(Surface& surface, int centerX, int centerY, int radius, std::uint8_t color) {
  WalkPlainCircle(centerX, centerY, radius, [&](long long x, long long y) {
    if (OnScreen(x, y)) surface.Set(static_cast<int>(x), static_cast<int>(y), color);
  });
}

PixelSet PlainCirclePixels(int centerX, int centerY, int radius) {
  PixelSet pixels;
  WalkPlainCircle(centerX, centerY, radius, [&](long long x, long long y) {
    // The set absorbs mirrored repeats: radius 0 is plotted eight times but yields one pixel.
    if (OnScreen(x, y)) pixels.insert({static_cast<int>(x), static_cast<int>(y)});
  });
  return pixels;
}

int PlainOutline(Surface& surface, int centerX, int centerY, int radius, std::uint8_t color, platform::Aspect aspect) {
  __extension__ using Wide = __int128;
  if (radius < 0) return 0;
  if (aspect.x == aspect.y) {
    return static_cast<int>(DrawPoints(surface, color, PlainCirclePixels(centerX, centerY, radius)));
  }
  PixelSet pixels;
  const long long cx = centerX, cy = centerY;
  const auto quad = [&](long long dx, long long dy) {
    for (const auto& [x, y] : {std::pair{cx + dx, cy + dy}, {cx - dx, cy + dy}, {cx + dx, cy - dy}, {cx - dx, cy - dy}}) {
      if (OnScreen(x, y)) pixels.insert({static_cast<int>(x), static_cast<int>(y)});
    }
  };
  const long long rx = radius;
  // Adding half the divisor rounds to nearest: radius 10 with aspect 3:4 gives (30 + 2) / 4 = 8.
  const long long ry = (rx * aspect.x + aspect.y / 2) / aspect.y;
  if (rx == 0 || ry == 0) {  // A straight run along the other axis.
    for (long long d = 0; d <= rx; ++d) quad(d, 0);
    for (long long d = 0; d <= ry; ++d) quad(0, d);
    return static_cast<int>(DrawPoints(surface, color, pixels));
  }
  // The products below multiply four lengths: radii of 100000 already give 10^20, past the range
  // of 64 bits.
  const Wide rx2 = Wide{rx} * rx, ry2 = Wide{ry} * ry;
  Wide x = 0, y = ry;
  // The ellipse equation at the midpoint (1, ry - 1/2), times 4 so that the quarter stays whole.
  // For rx 4 and ry 2 it starts at 16 - 128 + 16 = -96, and this loop yields (0,2), (1,2), (2,2)
  // and (3,1).
  Wide decision = 4 * ry2 - 4 * rx2 * ry + rx2;
  while (ry2 * x <= rx2 * y) {  // The slope is shallower than -1: step in x.
    quad(static_cast<long long>(x), static_cast<long long>(y));
    if (decision < 0) {
      decision += 4 * ry2 * (2 * x + 3);
    } else {
      decision += 4 * ry2 * (2 * x + 3) - 8 * rx2 * (y - 1);
      --y;
    }
    ++x;
  }
  // The second half tests the midpoint (x + 1/2, y - 1) instead, so the term is computed afresh,
  // again times 4. In the example x is 4 and y is 0 here, the term is 132, and the last point is
  // (4,0).
  decision = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
  while (y >= 0) {  // Steeper: step in y.
    quad(static_cast<long long>(x), static_cast<long long>(y));
    if (decision > 0) {
      decision += 4 * rx2 * (3 - 2 * y);
    } else {
      decision += 8 * ry2 * (x + 1) + 4 * rx2 * (3 - 2 * y);
      ++x;
    }
    --y;
  }
  return static_cast<int>(DrawPoints(surface, color, pixels));
}

int PlainImage(Surface& surface, int x, int y, std::span<const std::uint8_t> record, platform::PutMode mode) {
  if (record.size() < 4) return 0;
  // The header stores each extent less one, low byte first: 9,0,4,0 means 10 by 5 pixels, so the
  // record needs at least 54 bytes.
  const long long width = (record[0] | (record[1] << 8)) + 1;
  const long long height = (record[2] | (record[3] << 8)) + 1;
  if (static_cast<long long>(record.size()) - 4 < width * height) return 0;
  if (x < 0 || y < 0 || x + width - 1 > ScreenWidth - 1) return 0;
  int written = 0;
  for (long long row = 0; row < height && y + row < ScreenHeight; ++row) {
    for (long long column = 0; column < width; ++column) {
      const std::uint8_t source = record[4 + static_cast<std::size_t>(row * width + column)];
      const int px = static_cast<int>(x + column), py = static_cast<int>(y + row);
      const std::uint8_t target = surface.At(px, py);
      std::uint8_t result = source;
      switch (mode) {
        case platform::PutMode::Copy: break;
        case platform::PutMode::Xor: result = target ^ source; break;
        case platform::PutMode::Or: result = target | source; break;
        case platform::PutMode::And: result = target & source; break;
        // Inverts the source and ignores the target. The cast drops the upper bits that promotion
        // to int adds: 0x0F becomes 0xF0.
        case platform::PutMode::Not: result = static_cast<std::uint8_t>(~source); break;
      }
      surface.Set(px, py, result);
      ++written;
    }
  }
  return written;
}

int PlainText(Surface& surface, const platform::DrawingState& state, int x, int y, std::string_view text) {
  const platform::TextBox box = platform::PlaceText(state, x, y, text.size());
  // A box with a negative left is dropped whole, while text crossing the other edges is clipped
  // pixel by pixel below.
  if (box.left < 0 || text.empty()) return 0;
  // Glyphs are 8 by 8, so a cell of 16 gives scale 2 and each lit bit becomes a 2 by 2 square.
  const int scale = box.cellSize / 8;
  int painted = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const platform::Glyph& glyph = platform::GlyphFor(static_cast<unsigned char>(text[i]));
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        // The highest bit is the leftmost column.
        if ((glyph[row] & (0x80 >> column)) == 0) continue;
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) {
            const long long px = box.left + static_cast<long long>(i) * box.cellSize + column * scale + dx;
            const long long py = box.top + row * scale + dy;
            if (!OnScreen(px, py)) continue;
            surface.Set(static_cast<int>(px), static_cast<int>(py), state.color);
            ++painted;
          }
        }
      }
    }
  }
  return painted;
}

}  // namespace testing_support
