// Midpoint circles, and midpoint ellipses when the aspect figure is not square.
#include "platform/raster/circle.h"

namespace platform {
namespace {

class OutlinePlotter {
 public:
  OutlinePlotter(Surface& surface, int centerX, int centerY, std::uint8_t color)
      : surface_(surface), centerX_(centerX), centerY_(centerY), color_(color) {}

  // The four points mirrored about both axes through the centre.
  void PlotQuad(int dx, int dy) {
    Plot(centerX_ + dx, centerY_ + dy);
    if (dx != 0) Plot(centerX_ - dx, centerY_ + dy);
    if (dy != 0) Plot(centerX_ + dx, centerY_ - dy);
    if (dx != 0 && dy != 0) Plot(centerX_ - dx, centerY_ - dy);
  }

  int Painted() const { return painted_; }

 private:
  void Plot(int x, int y) {
    if (!Surface::Contains(x, y)) return;
    surface_.Set(x, y, color_);
    ++painted_;
  }

  Surface& surface_;
  int centerX_;
  int centerY_;
  std::uint8_t color_;
  int painted_ = 0;
};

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

// A circle that crosses the screen's edges: each of a step's four rows tested once, then the
// two columns on it. The pixel pointer and the count are locals, kept in registers: a store
// through a byte pointer may alias any object in memory.
inline int PlotRowPair(std::uint8_t* pixels, int y, int left, int right, std::uint8_t color) {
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

int TraceCircleClipped(Surface& surface, int centerX, int centerY, int radius, std::uint8_t color) {
  std::uint8_t* const pixels = surface.Row(0);
  if (radius == 0) {
    if (!Surface::Contains(centerX, centerY)) return 0;
    surface.Set(centerX, centerY, color);
    return 1;
  }
  const auto plotOne = [pixels, color](int x, int y) {
    if (!Surface::Contains(x, y)) return 0;
    pixels[static_cast<std::ptrdiff_t>(y) * ScreenWidth + x] = color;
    return 1;
  };
  int painted = plotOne(centerX, centerY + radius) + plotOne(centerX, centerY - radius) +
                plotOne(centerX + radius, centerY) + plotOne(centerX - radius, centerY);
  MidpointStep step(radius);
  step.Next();
  for (; step.x < step.y; step.Next()) {
    const int x = step.x, y = step.y;
    painted += PlotRowPair(pixels, centerY + y, centerX - x, centerX + x, color);
    painted += PlotRowPair(pixels, centerY - y, centerX - x, centerX + x, color);
    painted += PlotRowPair(pixels, centerY + x, centerX - y, centerX + y, color);
    painted += PlotRowPair(pixels, centerY - x, centerX - y, centerX + y, color);
  }
  if (step.x == step.y) {
    const int d = step.x;
    painted += PlotRowPair(pixels, centerY + d, centerX - d, centerX + d, color);
    painted += PlotRowPair(pixels, centerY - d, centerX - d, centerX + d, color);
  }
  return painted;
}

void TraceEllipse(OutlinePlotter& plot, long long rx, long long ry) {
  if (rx == 0 || ry == 0) {  // Degenerate: a straight run along the other axis.
    for (long long d = 0; d <= rx; ++d) plot.PlotQuad(static_cast<int>(d), 0);
    for (long long d = 0; d <= ry; ++d) plot.PlotQuad(0, static_cast<int>(d));
    return;
  }
  const long long rx2 = rx * rx;
  const long long ry2 = ry * ry;
  long long x = 0;
  long long y = ry;
  // Region 1: the slope is shallower than -1.
  long long decision = 4 * ry2 - 4 * rx2 * ry + rx2;
  while (ry2 * x <= rx2 * y) {
    plot.PlotQuad(static_cast<int>(x), static_cast<int>(y));
    if (decision < 0) {
      decision += 4 * ry2 * (2 * x + 3);
    } else {
      decision += 4 * ry2 * (2 * x + 3) - 8 * rx2 * (y - 1);
      --y;
    }
    ++x;
  }
  // Region 2: steeper than -1, step in y.
  decision = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
  while (y >= 0) {
    plot.PlotQuad(static_cast<int>(x), static_cast<int>(y));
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
  OutlinePlotter plot(surface, centerX, centerY, color);
  const long long verticalRadius = (static_cast<long long>(radius) * aspect.x + aspect.y / 2) / aspect.y;
  TraceEllipse(plot, radius, verticalRadius);
  return plot.Painted();
}

}  // namespace platform
