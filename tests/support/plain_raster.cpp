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
  long long last = stepA > 0 ? std::min(major, limitA - 1 - a1) : std::min(major, a1);
  // The minor axis: the offsets m that keep b1 + stepB * m within [0, limitB).
  const long long low = std::max(0LL, stepB > 0 ? -b1 : b1 - (limitB - 1));
  const long long high = std::min(minor, stepB > 0 ? limitB - 1 - b1 : b1);
  if (high < low) return 0;
  if (low > 0) first = std::max(first, ((2 * low - 1) * major + 2 * minor - 1) / (2 * minor));
  if (high < minor) last = std::min(last, ((2 * high + 1) * major - 1) / (2 * minor));
  if (last < first) return 0;

  const long long twoMajor = std::max(2 * major, 1LL);
  const long long start = 2 * first * minor + major;
  long long remainder = start % twoMajor;
  const long long a = a1 + stepA * first;
  const long long b = b1 + stepB * (start / twoMajor);
  std::uint8_t* pixel = surface.Row(static_cast<int>(xMajor ? b : a)) + (xMajor ? a : b);
  const std::ptrdiff_t majorStep = xMajor ? stepA : stepA * ScreenWidth;
  const std::ptrdiff_t minorStep = xMajor ? stepB * ScreenWidth : stepB;
  for (long long i = first; i <= last; ++i) {
    *pixel = color;
    pixel += majorStep;
    remainder += 2 * minor;
    if (remainder >= twoMajor) {
      remainder -= twoMajor;
      pixel += minorStep;
    }
  }
  return static_cast<int>(last - first + 1);
}

void PlainCircle(Surface& surface, int centerX, int centerY, int radius, std::uint8_t color) {
  WalkPlainCircle(centerX, centerY, radius, [&](int x, int y) {
    if (Surface::Contains(x, y)) surface.Set(x, y, color);
  });
}

PixelSet PlainCirclePixels(int centerX, int centerY, int radius) {
  PixelSet pixels;
  WalkPlainCircle(centerX, centerY, radius, [&](int x, int y) {
    if (Surface::Contains(x, y)) pixels.insert({x, y});
  });
  return pixels;
}

int PlainText(Surface& surface, const platform::DrawingState& state, int x, int y, std::string_view text) {
  const platform::TextBox box = platform::PlaceText(state, x, y, text.size());
  if (box.left < 0 || text.empty()) return 0;
  const int scale = box.cellSize / 8;
  int painted = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const platform::Glyph& glyph = platform::GlyphFor(static_cast<unsigned char>(text[i]));
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        if ((glyph[row] & (0x80 >> column)) == 0) continue;
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) {
            const int px = box.left + static_cast<int>(i) * box.cellSize + column * scale + dx;
            const int py = box.top + row * scale + dy;
            if (!Surface::Contains(px, py)) continue;
            surface.Set(px, py, state.color);
            ++painted;
          }
        }
      }
    }
  }
  return painted;
}

}  // namespace testing_support
