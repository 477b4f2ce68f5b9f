// Bresenham lines, clipped once against the screen, and rectangles built from them.
//
// The line is the one the classic error-term loop draws from (x1, y1): stepping the major axis,
// whose extent L is the larger of |dx| and |dy| (x on a tie), pixel i = 0..L sits at minor offset
// m(i) = floor((2iS + L) / 2L), S being the minor extent. In that closed form the on-screen steps
// are one stretch of i found with a few divisions, and drawing starts there with exactly the
// error term the loop would have reached: the pixels are the unclipped line's, restricted to the
// screen. The drawing loops then need no test per pixel.
//
// The loops hold everything they use in locals passed by value: a store through a byte pointer
// may alias anything in memory, and would make the compiler reload it after every pixel.
//
// The reference: PlainLine and ClippedPlainLine in tests/support/plain_raster.h, the plain
// error-term loop whose pixels these must light (line_equivalence_test, the raster fuzz harness).
#include "platform/raster/line.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// End points far off the screen make products of two 33-bit extents.
__extension__ using Wide = unsigned __int128;

struct Stretch {
  std::int64_t first;
  std::int64_t last;  // Empty when last < first.
};

// The steps i in [0, length] whose coordinate start + direction * i lies in [0, limit).
Stretch OnScreenSteps(std::int64_t start, int direction, std::int64_t length, int limit) {
  if (direction > 0) return {std::max<std::int64_t>(0, -start), std::min<std::int64_t>(length, limit - 1 - start)};
  return {std::max<std::int64_t>(0, start - (limit - 1)), std::min<std::int64_t>(length, start)};
}

// floor(a * b / c) and the remainder, in 64 bits when the product fits, as it does on the screen.
struct Quotient {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

Quotient MulDiv(std::uint64_t a, std::uint64_t b, std::uint64_t add, std::uint64_t c) {
  constexpr std::uint64_t Small = 1ULL << 31;
  if (a < Small && b < Small && add < Small) {
    const std::uint64_t n = a * b + add;
    return {n / c, n % c};
  }
  const Wide n = Wide{a} * b + add;
  return {static_cast<std::uint64_t>(n / c), static_cast<std::uint64_t>(n % c)};
}

// The steps whose minor offset m(i) lies in [low, high], for 0 <= low <= high <= minor:
// m(i) >= M exactly when 2iS >= (2M - 1)L, and m(i) <= M exactly when 2iS < (2M + 1)L.
Stretch StepsWithOffsets(std::int64_t low, std::int64_t high, std::uint64_t major, std::uint64_t minor) {
  Stretch steps{0, static_cast<std::int64_t>(major)};
  if (low > 0) {  // ceil((2M - 1)L / 2S)
    steps.first = static_cast<std::int64_t>(
        MulDiv(2 * static_cast<std::uint64_t>(low) - 1, major, 2 * minor - 1, 2 * minor).quotient);
  }
  if (static_cast<std::uint64_t>(high) < minor) {  // floor(((2M + 1)L - 1) / 2S)
    const Quotient q = MulDiv(2 * static_cast<std::uint64_t>(high) + 1, major, 0, 2 * minor);
    steps.last = static_cast<std::int64_t>(q.remainder == 0 ? q.quotient - 1 : q.quotient);
  }
  return steps;
}

// A short line on the screen is mostly its set-up: its minor offsets m(i) come from a table of
// every line up to this many steps, and each pixel's address from its step alone.
constexpr int TabledSteps = 16;
constexpr std::size_t TableRow = TabledSteps + 1;
constexpr auto MinorOffsets = [] {
  std::array<std::array<std::uint8_t, TableRow>, TableRow * TableRow> table{};  // [major * TableRow + minor][step]
  for (int major = 1; major <= TabledSteps; ++major) {
    for (int minor = 0; minor <= major; ++minor) {
      for (int i = 0; i <= major; ++i) {
        table[static_cast<std::size_t>(major) * TableRow + static_cast<std::size_t>(minor)][static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>((2 * i * minor + major) / (2 * major));
      }
    }
  }
  return table;
}();

void WalkTabled(std::uint8_t* pixel, const std::uint8_t* offsets, std::int64_t count, std::ptrdiff_t majorStep,
                std::ptrdiff_t minorStep, std::uint8_t color) {
  for (std::int64_t i = 0; i < count; ++i) pixel[i * majorStep + offsets[i] * minorStep] = color;
}

void WalkStraight(std::uint8_t* pixel, std::int64_t count, std::ptrdiff_t step, std::uint8_t color) {
  for (; count > 0; --count, pixel += step) *pixel = color;
}

// Pixel by pixel, with the error term: for short stretches, and for lines too long for the
// fixed-point walk. A mask, not a condition: the condition follows the slope's digits, which no
// branch predictor can guess.
void WalkPixels(std::uint8_t* pixel, std::int64_t error, std::int64_t count, std::ptrdiff_t majorStep,
                std::ptrdiff_t minorStep, std::int64_t twoMinor, std::int64_t twoMajor, std::uint8_t color) {
  for (; count > 0; --count) {
    *pixel = color;
    error += twoMinor;
    const std::int64_t carry = (twoMajor - 1 - error) >> 63;  // All ones when error >= twoMajor.
    error -= twoMajor & carry;
    pixel += majorStep + (minorStep & carry);
  }
}

// The fixed-point walk: the minor offset from the first visible pixel, floor((e + 2jS) / 2L) at
// step j, is the top half of an accumulator that starts at ceil(e * 2^32 / 2L) and grows by
// ceil(2S * 2^32 / 2L) a step. Both round up, so the sum never falls below the exact value and
// passes it by less than (j + 1) / 2^32; the exact value is a multiple of 1 / 2L, so the floor
// stays exact while 2L (j + 1) < 2^32: for lines shorter than 2^21, whose visible stretches are
// at most 800 steps. Each pixel's address then depends on no decision, only on the accumulator.
constexpr std::int64_t FixedPointLimit = std::int64_t{1} << 21;

struct FixedPoint {
  std::int64_t start;
  std::int64_t step;
};

// A negative minor direction walks 2^32 - 1 - accumulator, whose top half, shifted with its sign,
// is the offset negated: addresses move by the offset times |minor step| either way.
FixedPoint FixedPointOf(std::int64_t error, std::int64_t minor, std::int64_t major, int minorDirection) {
  const std::int64_t twoMajor = 2 * major;
  const std::int64_t start = static_cast<std::int64_t>(((static_cast<std::uint64_t>(error) << 32) + twoMajor - 1) /
                                                       static_cast<std::uint64_t>(twoMajor));
  const std::int64_t step = static_cast<std::int64_t>(((static_cast<std::uint64_t>(minor) << 32) + major - 1) /
                                                      static_cast<std::uint64_t>(major));
  if (minorDirection > 0) return {start, step};
  return {(std::int64_t{1} << 32) - 1 - start, -step};
}

// The offsets of the rows up to a screen's height above and below: for shallow lines the minor
// offset picks a row, and a load from this table is cheaper than multiplying by the row length.
constexpr auto RowOffsets = [] {
  std::array<std::int32_t, 2 * ScreenHeight + 1> offsets{};
  for (int i = 0; i < 2 * ScreenHeight + 1; ++i) offsets[static_cast<std::size_t>(i)] = (i - ScreenHeight) * ScreenWidth;
  return offsets;
}();

// The address offset of minor offset `m` (|m| < ScreenHeight or ScreenWidth on the screen).
template <std::ptrdiff_t Across>
inline std::ptrdiff_t AcrossOffset(std::int64_t m) {
  if constexpr (Across == 1) return static_cast<std::ptrdiff_t>(m);
  return RowOffsets[static_cast<std::size_t>(m + ScreenHeight)];
}

template <std::ptrdiff_t Across>  // |minor step|: 1 for steep lines, a row for shallow ones.
void WalkFixedPoint(std::uint8_t* pixel, FixedPoint walk, std::int64_t count, std::ptrdiff_t majorStep,
                    std::uint8_t color) {
  std::int64_t accumulator = walk.start;
  const std::int64_t step = walk.step;
  for (; count >= 4; count -= 4) {  // Four at a time: their addresses are independent.
    pixel[AcrossOffset<Across>(accumulator >> 32)] = color;
    pixel[majorStep + AcrossOffset<Across>((accumulator + step) >> 32)] = color;
    pixel[2 * majorStep + AcrossOffset<Across>((accumulator + 2 * step) >> 32)] = color;
    pixel[3 * majorStep + AcrossOffset<Across>((accumulator + 3 * step) >> 32)] = color;
    accumulator += 4 * step;
    pixel += 4 * majorStep;
  }
  for (; count > 0; --count, accumulator += step, pixel += majorStep) {
    pixel[AcrossOffset<Across>(accumulator >> 32)] = color;
  }
}

// Shallow lines row by row. From the first visible step, with error term e there, the line
// reaches its j-th next row after t(j) = ceil((2Lj - e) / 2S) steps: a fixed-point walk over j
// like the one above (the same rounding argument holds, with 2S in place of 2L), so each row's
// run follows from its row number alone: its address comes from the row's start and t(j), not
// from the run before, so no chain of dependent operations runs through the rows.
//
// `pixel` is the first visible one; the line runs `Direction` (+1 or -1) along its row and moves
// by `across` (+-ScreenWidth) to the next row.
template <int Direction>
void WalkRows(std::uint8_t* pixel, std::int64_t error, std::int64_t count, std::ptrdiff_t across, std::int64_t minor,
              std::int64_t major, std::uint8_t color) {
  const std::uint64_t twoS = 2 * static_cast<std::uint64_t>(minor);
  const std::uint64_t twoL = 2 * static_cast<std::uint64_t>(major);
  // t(j) = floor((2L j + 2S - 1 - e) / 2S): the accumulator starts at j = 1.
  const std::int64_t step = static_cast<std::int64_t>(((twoL << 32) + twoS - 1) / twoS);
  const std::int64_t offset = static_cast<std::int64_t>(twoS - 1) - error;  // Above -2^22.
  const std::int64_t start =
      offset >= 0 ? static_cast<std::int64_t>(((static_cast<std::uint64_t>(offset) << 32) + twoS - 1) / twoS)
                  : -static_cast<std::int64_t>((static_cast<std::uint64_t>(-offset) << 32) / twoS);
  const std::uint64_t word = ColorWord(color);
  std::int64_t accumulator = start + step;
  std::int64_t done = 0;      // Steps set so far: the current row's run starts there.
  std::uint8_t* row = pixel;  // Where step 0 would be on the current row.
  for (;;) {
    const std::int64_t next = std::min(accumulator >> 32, count);
    FillSpan(Direction > 0 ? row + done : row - (next - 1), static_cast<std::ptrdiff_t>(next - done), word);
    if (next == count) return;
    row += across;
    done = next;
    accumulator += step;
  }
}

}  // namespace

int DrawLine(Surface& surface, int x1, int y1, int x2, int y2, std::uint8_t color) {
  const std::int64_t dx = static_cast<std::int64_t>(x2) - x1;
  const std::int64_t dy = static_cast<std::int64_t>(y2) - y1;
  const int stepX = x1 < x2 ? 1 : -1;
  const int stepY = y1 < y2 ? 1 : -1;
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  // Major axis a, minor axis b.
  const std::int64_t major = xMajor ? std::abs(dx) : std::abs(dy);
  const std::int64_t minor = xMajor ? std::abs(dy) : std::abs(dx);
  const std::int64_t a1 = xMajor ? x1 : y1;
  const std::int64_t b1 = xMajor ? y1 : x1;
  const int stepA = xMajor ? stepX : stepY;
  const int stepB = xMajor ? stepY : stepX;
  const int limitA = xMajor ? ScreenWidth : ScreenHeight;
  const int limitB = xMajor ? ScreenHeight : ScreenWidth;

  Stretch visible{0, major};
  std::int64_t offset = 0;     // m(first visible step)
  std::int64_t error = major;  // (2iS + L) mod 2L there
  const bool whole = Surface::Contains(x1, y1) && Surface::Contains(x2, y2);
  if (!whole) {
    const Stretch alongMajor = OnScreenSteps(a1, stepA, major, limitA);
    std::int64_t low = stepB > 0 ? -b1 : b1 - (limitB - 1);
    std::int64_t high = stepB > 0 ? limitB - 1 - b1 : b1;
    low = std::max<std::int64_t>(low, 0);
    high = std::min<std::int64_t>(high, minor);
    if (alongMajor.last < alongMajor.first || high < low) return 0;
    const Stretch alongMinor = minor == 0 ? Stretch{0, major}
                                          : StepsWithOffsets(low, high, static_cast<std::uint64_t>(major),
                                                             static_cast<std::uint64_t>(minor));
    visible = {std::max(alongMajor.first, alongMinor.first), std::min(alongMajor.last, alongMinor.last)};
    if (visible.last < visible.first) return 0;
    if (major > 0) {
      const Quotient start = MulDiv(2 * static_cast<std::uint64_t>(visible.first), static_cast<std::uint64_t>(minor),
                                    static_cast<std::uint64_t>(major), 2 * static_cast<std::uint64_t>(major));
      offset = static_cast<std::int64_t>(start.quotient);
      error = static_cast<std::int64_t>(start.remainder);
    }
  }

  const std::int64_t a = a1 + stepA * visible.first;
  const std::int64_t b = b1 + stepB * offset;
  const int x = static_cast<int>(xMajor ? a : b);
  const int y = static_cast<int>(xMajor ? b : a);
  const std::int64_t count = visible.last - visible.first + 1;
  std::uint8_t* pixel = surface.Row(y) + x;
  const std::ptrdiff_t majorStep = xMajor ? stepA : stepA * ScreenWidth;
  const std::ptrdiff_t minorStep = xMajor ? stepB * ScreenWidth : stepB;

  constexpr std::int64_t WalksFrom = 8;  // Shorter stretches go pixel by pixel.
  constexpr std::int64_t RowsFrom = 3;    // Shallower than 1:3, rows beat the fixed-point walk.
  if (whole && major <= TabledSteps) {
    const std::size_t line = static_cast<std::size_t>(major) * TableRow + static_cast<std::size_t>(minor);
    WalkTabled(pixel, MinorOffsets[line].data(), count, majorStep, minorStep, color);
  } else if (minor == 0 && xMajor) {
    std::memset(stepA > 0 ? pixel : pixel - (count - 1), color, static_cast<std::size_t>(count));
  } else if (minor == 0) {
    WalkStraight(pixel, count, majorStep, color);
  } else if (minor == major) {
    WalkStraight(pixel, count, majorStep + minorStep, color);
  } else if (count < WalksFrom || major >= FixedPointLimit) {
    WalkPixels(pixel, error, count, majorStep, minorStep, 2 * minor, 2 * major, color);
  } else if (xMajor && RowsFrom * minor <= major) {
    if (stepA > 0) {
      WalkRows<1>(pixel, error, count, minorStep, minor, major, color);
    } else {
      WalkRows<-1>(pixel, error, count, minorStep, minor, major, color);
    }
  } else if (xMajor) {
    WalkFixedPoint<ScreenWidth>(pixel, FixedPointOf(error, minor, major, stepB), count, majorStep, color);
  } else {
    WalkFixedPoint<1>(pixel, FixedPointOf(error, minor, major, stepB), count, majorStep, color);
  }
  return static_cast<int>(count);
}

// The four sides share no pixel: the top and bottom rows run corner to corner, the columns
// between them, so that each pixel of the outline is set, and counted, once.
int DrawRectangle(Surface& surface, int left, int top, int right, int bottom, std::uint8_t color) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  int painted = DrawLine(surface, left, top, right, top, color);
  if (bottom == top) return painted;
  painted += DrawLine(surface, left, bottom, right, bottom, color);
  if (bottom - top == 1) return painted;
  painted += DrawLine(surface, left, top + 1, left, bottom - 1, color);
  if (right != left) painted += DrawLine(surface, right, top + 1, right, bottom - 1, color);
  return painted;
}

}  // namespace platform
