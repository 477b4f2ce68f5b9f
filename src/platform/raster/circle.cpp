// Midpoint circles, and midpoint ellipses when the aspect figure is not square.
//
// The reference: PlainCircle and PlainOutline in tests/support/plain_raster.h, the plain midpoint
// loops whose pixels these must light (circle_equivalence_test, the raster fuzz harness).
#include "platform/raster/circle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/raster/ellipse.h"

namespace platform {
namespace {

// The midpoint circle walks one octant, x = 0, 1, ... while x <= y, and sets each point's eight
// mirror images. The first step (x = 0) and a last one on the diagonal (x = y) have only four
// distinct images; every step between has eight, so the loops below need no test for repeats.
struct MidpointStep {
  int x = 0;
  int y;
  int decision;

  explicit MidpointStep(int radius) : y(radius), decision(1 - radius) {}

  void Next() {
    if (decision < 0) {
      decision += 2 * x + 3;
    } else {
      decision += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
};

// The whole circle on the screen: eight stores a step, no tests. Returns the pixels set.
int TraceCircleOnScreen(Surface& surface, int centerX, int centerY, int radius, std::uint8_t color) {
  std::uint8_t* const center = surface.Row(centerY) + centerX;
  if (radius == 0) {
    *center = color;
    return 1;
  }
  constexpr std::ptrdiff_t Row = ScreenWidth;
  const std::ptrdiff_t r = radius;
  center[r * Row] = color;
  center[-r * Row] = color;
  center[r] = color;
  center[-r] = color;
  int painted = 4;
  MidpointStep step(radius);
  step.Next();
  for (; step.x < step.y; step.Next()) {
    const std::ptrdiff_t x = step.x, y = step.y;
    center[x + y * Row] = color;
    center[-x + y * Row] = color;
    center[x - y * Row] = color;
    center[-x - y * Row] = color;
    center[y + x * Row] = color;
    center[-y + x * Row] = color;
    center[y - x * Row] = color;
    center[-y - x * Row] = color;
    painted += 8;
  }
  if (step.x == step.y) {
    const std::ptrdiff_t d = step.x;
    center[d + d * Row] = color;
    center[-d + d * Row] = color;
    center[d - d * Row] = color;
    center[-d - d * Row] = color;
    painted += 4;
  }
  return painted;
}

// A circle that crosses the screen's edges. Centres and radii may be anything an int holds, so
// coordinates are 64-bit. Only the octant's steps that can reach the screen are walked: a step x
// puts points on the columns centre +-x and on the rows centre +-x, so it can be seen only
// when x lies in one of four ranges 800 or 600 steps long, and y at the first step of each range
// comes from a closed form. The cost stays bounded by the screen whatever the radius.
__extension__ using Wide = unsigned __int128;

std::uint64_t FloorSqrt(std::uint64_t n) {
  auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<long double>(n)));
  while (Wide{root} * root > n) --root;
  while (Wide{root + 1} * (root + 1) <= n) ++root;
  return root;
}

// The midpoint loop's y at step x: the y with (2y - 1)^2 < 4(r^2 - x^2) <= (2y + 1)^2, the
// point whose midpoints on either side lie inside and outside the circle. 4r^2 < 2^64 for any
// int radius.
std::int64_t OctantY(std::int64_t radius, std::int64_t x) {
  const std::uint64_t n = 4 * (static_cast<std::uint64_t>(radius) * static_cast<std::uint64_t>(radius) -
                               static_cast<std::uint64_t>(x) * static_cast<std::uint64_t>(x));
  std::uint64_t odd = FloorSqrt(n);
  if (Wide{odd} * odd < n) ++odd;  // The smallest k with k^2 >= n ...
  if (odd % 2 == 0) ++odd;         // ... made odd: 2y + 1.
  return static_cast<std::int64_t>((odd - 1) / 2);
}

// Each of a step's four rows is tested once, then the two columns on it. The pixel pointer and
// the count are locals, kept in registers: a store through a byte pointer may alias any object.
template <typename Coordinate>
inline int PlotRowPair(std::uint8_t* pixels, Coordinate y, Coordinate left, Coordinate right, std::uint8_t color) {
  if (y < 0 || y >= ScreenHeight) return 0;
  std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * ScreenWidth;
  int painted = 0;
  if (left >= 0 && left < ScreenWidth) {
    row[left] = color;
    ++painted;
  }
  if (right >= 0 && right < ScreenWidth) {
    row[right] = color;
    ++painted;
  }
  return painted;
}

struct StepRange {
  std::int64_t first;
  std::int64_t last;
};

// Walks steps first..last of a large circle's octant (first >= 1), and no further than its end
// (x <= y).
template <typename Coordinate>
int TraceOctantSteps(std::uint8_t* pixels, Coordinate cx, Coordinate cy, Coordinate radius, StepRange steps,
                     std::uint8_t color) {
  Coordinate x = static_cast<Coordinate>(steps.first);
  Coordinate y;
  Coordinate decision;  // The loop's: (x + 1)^2 + (y - 1/2)^2 - r^2 - 1/4, within a few r of 0.
  if (x == 1) {  // One step of the loop from x = 0, y = r, decision 1 - r.
    y = radius;
    decision = 1 - radius;
    if (decision < 0) {
      decision += 3;
    } else {
      decision += 5 - 2 * radius;
      --y;
    }
  } else {
    y = static_cast<Coordinate>(OctantY(radius, x));
    decision = static_cast<Coordinate>(Wide{static_cast<std::uint64_t>(x + 1)} * static_cast<std::uint64_t>(x + 1) +
                                       Wide{static_cast<std::uint64_t>(y)} * static_cast<std::uint64_t>(y) -
                                       static_cast<std::uint64_t>(y) -
                                       Wide{static_cast<std::uint64_t>(radius)} * static_cast<std::uint64_t>(radius));
  }
  const std::int64_t last = steps.last;
  int painted = 0;
  for (; x < y && x <= last; ++x) {  // Eight distinct points a step.
    painted += PlotRowPair(pixels, cy + y, cx - x, cx + x, color);
    painted += PlotRowPair(pixels, cy - y, cx - x, cx + x, color);
    painted += PlotRowPair(pixels, cy + x, cx - y, cx + y, color);
    painted += PlotRowPair(pixels, cy - x, cx - y, cx + y, color);
    if (decision < 0) {
      decision += 2 * x + 3;
    } else {
      decision += 2 * (x - y) + 5;
      --y;
    }
  }
  if (x == y && x <= last) {  // On the diagonal: four, and the octant ends.
    painted += PlotRowPair(pixels, cy + x, cx - x, cx + x, color);
    painted += PlotRowPair(pixels, cy - x, cx - x, cx + x, color);
  }
  return painted;
}

// A small circle across the screen's edges: its octant walked once into a list of y by step, then
// each of the eight mirror images stored over the steps where it is on the screen, with no test
// per point. Along the octant x grows and y never does, so each image's coordinates move one way
// only: the steps that put it on the screen are one run, found by searching the list.
constexpr int SmallRadius = 4096;
constexpr int MaxOctantSteps = SmallRadius * 3 / 4;  // x < y stops by r / sqrt(2).

// Out of line: its list is a few pages of stack, which the caller's frame should not carry for the
// circles on the screen.
[[gnu::noinline]] int TraceSmallCircleClipped(std::uint8_t* pixels, int cx, int cy, int radius, std::uint8_t color) {
  std::array<std::int16_t, MaxOctantSteps> ys;  // ys[i]: y at step x = i + 1, for the steps with x < y.
  int steps = 0;
  MidpointStep step(radius);
  step.Next();
  for (; step.x < step.y; step.Next()) ys[static_cast<std::size_t>(steps++)] = static_cast<std::int16_t>(step.y);
  int painted = 0;
  if (step.x == step.y) {  // On the diagonal: four points, each tested.
    for (const int dy : {-step.x, step.x}) {
      for (const int dx : {-step.x, step.x}) {
        if (!Surface::Contains(cx + dx, cy + dy)) continue;
        pixels[(cy + dy) * ScreenWidth + cx + dx] = color;
        ++painted;
      }
    }
  }
  if (steps == 0) return painted;
  const std::int16_t* const first = ys.data();
  const std::int16_t* const end = first + steps;
  // The steps [from, to) whose x (= step + 1) lies in [low, high].
  const auto alongX = [&](int low, int high, int& from, int& to) {
    from = std::clamp(low - 1, 0, steps);
    to = std::clamp(high, 0, steps);
  };
  // The steps [from, to) whose y lies in [low, high]: ys never grows.
  const auto alongY = [&](int low, int high, int& from, int& to) {
    from = static_cast<int>(std::partition_point(first, end, [high](std::int16_t y) { return y > high; }) - first);
    to = static_cast<int>(std::partition_point(first, end, [low](std::int16_t y) { return y >= low; }) - first);
  };
  for (const int sx : {1, -1}) {
    for (const int sy : {1, -1}) {
      // (cx + sx x, cy + sy y): x along the columns, y along the rows.
      int fromX, toX, fromY, toY;
      alongX(sx > 0 ? -cx : cx - (ScreenWidth - 1), sx > 0 ? ScreenWidth - 1 - cx : cx, fromX, toX);
      alongY(sy > 0 ? -cy : cy - (ScreenHeight - 1), sy > 0 ? ScreenHeight - 1 - cy : cy, fromY, toY);
      for (int i = std::max(fromX, fromY); i < std::min(toX, toY); ++i) {
        pixels[(cy + sy * ys[static_cast<std::size_t>(i)]) * ScreenWidth + cx + sx * (i + 1)] = color;
        ++painted;
      }
      // (cx + sx y, cy + sy x): y along the columns, x along the rows.
      alongY(sx > 0 ? -cx : cx - (ScreenWidth - 1), sx > 0 ? ScreenWidth - 1 - cx : cx, fromY, toY);
      alongX(sy > 0 ? -cy : cy - (ScreenHeight - 1), sy > 0 ? ScreenHeight - 1 - cy : cy, fromX, toX);
      for (int i = std::max(fromX, fromY); i < std::min(toX, toY); ++i) {
        pixels[(cy + sy * (i + 1)) * ScreenWidth + cx + sx * ys[static_cast<std::size_t>(i)]] = color;
        ++painted;
      }
    }
  }
  return painted;
}

int TraceCircleClipped(Surface& surface, int centerX, int centerY, int radius, std::uint8_t color) {
  std::uint8_t* const pixels = surface.Row(0);
  const std::int64_t cx = centerX, cy = centerY, r = radius;
  if (radius == 0) {
    if (!Surface::Contains(centerX, centerY)) return 0;
    surface.Set(centerX, centerY, color);
    return 1;
  }
  const auto plotOne = [pixels, color](std::int64_t x, std::int64_t y) {
    if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return 0;
    pixels[y * ScreenWidth + x] = color;
    return 1;
  };
  int painted = plotOne(cx, cy + r) + plotOne(cx, cy - r) + plotOne(cx + r, cy) + plotOne(cx - r, cy);
  // A small circle's octant is walked whole: it is shorter than the four stretches could be.
  constexpr int Near = 1 << 29;
  if (radius <= SmallRadius && centerX > -Near && centerX < Near && centerY > -Near && centerY < Near) {
    return painted + TraceSmallCircleClipped(pixels, centerX, centerY, radius, color);
  }
  // Steps whose columns cx +- x or rows cy +- x lie on the screen, in order, overlaps merged.
  std::array<StepRange, 4> ranges = {{
      {-cx, ScreenWidth - 1 - cx}, {cx - (ScreenWidth - 1), cx},
      {-cy, ScreenHeight - 1 - cy}, {cy - (ScreenHeight - 1), cy},
  }};
  std::sort(ranges.begin(), ranges.end(), [](StepRange a, StepRange b) { return a.first < b.first; });
  std::int64_t next = 1;  // The first step not yet walked.
  for (const StepRange range : ranges) {
    const StepRange steps{std::max(range.first, next), std::min(range.last, r)};
    if (steps.first > steps.last) continue;
    painted += TraceOctantSteps<std::int64_t>(pixels, cx, cy, r, steps, color);
    next = steps.last + 1;
  }
  return painted;
}

}  // namespace

int DrawCircle(Surface& surface, int centerX, int centerY, int radius, std::uint8_t color, Aspect aspect) {
  if (radius < 0) return 0;
  if (aspect.x == aspect.y || aspect.x <= 0 || aspect.y <= 0) {
    const bool onScreen = static_cast<long long>(centerX) - radius >= 0 &&
                          static_cast<long long>(centerX) + radius < ScreenWidth &&
                          static_cast<long long>(centerY) - radius >= 0 &&
                          static_cast<long long>(centerY) + radius < ScreenHeight;
    return onScreen ? TraceCircleOnScreen(surface, centerX, centerY, radius, color)
                    : TraceCircleClipped(surface, centerX, centerY, radius, color);
  }
  const std::int64_t rx = radius;
  return DrawEllipse(surface, centerX, centerY, rx, (rx * aspect.x + aspect.y / 2) / aspect.y, color);
}

}  // namespace platform
