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

  int painted() const { return painted_; }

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

void TraceCircle(OutlinePlotter& plot, int radius) {
  int x = 0;
  int y = radius;
  int decision = 1 - radius;
  while (x <= y) {
    plot.PlotQuad(x, y);
    if (x != y) plot.PlotQuad(y, x);  // On the diagonal both octants share the point.
    if (decision < 0) {
      decision += 2 * x + 3;
    } else {
      decision += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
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
  OutlinePlotter plot(surface, centerX, centerY, color);
  if (aspect.x == aspect.y || aspect.x <= 0 || aspect.y <= 0) {
    TraceCircle(plot, radius);
  } else {
    const long long verticalRadius = (static_cast<long long>(radius) * aspect.x + aspect.y / 2) / aspect.y;
    TraceEllipse(plot, radius, verticalRadius);
  }
  return plot.painted();
}

}  // namespace platform
