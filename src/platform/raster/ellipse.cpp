// The midpoint ellipse, walked only where it can reach the screen.
//
// The loop has two regions: while the slope is shallower than -1 it steps x and decides y, then it
// steps y and decides x, each decision the sign of 4F at a midpoint, F(x, y) = ry^2 x^2 + rx^2 y^2 -
// rx^2 ry^2. Its points are those of a closed form wherever the curve moves by less than a pixel a
// step: in the first region y(x) is the least y with F(x, y + 1/2) >= 0, in the second x(y) the
// least x with F(x + 1/2, y) > 0. A step can be seen only when its x lies on the screen's columns
// about the centre (first region) or its y on the rows (second); between such stretches the walk
// jumps, after checking that the loop is on the closed form and stays on it. Where either check
// fails it steps as the loop does, so the points are always the loop's.
//
// Arithmetic is 128-bit. F near the curve stays below 2^124 for radii up to 2^31 and 2^45; its
// terms reach 2^150, so 4F is computed in unsigned arithmetic, which wraps, and the result, small,
// comes out exact.
//
// The reference: PlainOutline in tests/support/plain_raster.h, the plain midpoint ellipse in
// 128-bit arithmetic whose pixels this must light (ellipse_equivalence_test, the raster fuzz
// harness).
#include "platform/raster/ellipse.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {
namespace {

__extension__ using Signed = __int128;
__extension__ using Wide = unsigned __int128;

struct StepRange {
  std::int64_t first;
  std::int64_t last;  // Empty when last < first.
};

// The offsets d in [0, length] that put centre +- d on a screen axis `limit` long: one stretch,
// since a centre left of the axis reaches it only with +d, one right of it only with -d.
StepRange VisibleOffsets(std::int64_t center, std::int64_t length, int limit) {
  return {std::max<std::int64_t>({0, -center, center - (limit - 1)}),
          std::min<std::int64_t>({length, std::max<std::int64_t>(limit - 1 - center, center)})};
}

class EllipseWalk {
 public:
  EllipseWalk(Surface& surface, std::int64_t cx, std::int64_t cy, std::int64_t rx, std::int64_t ry, std::uint8_t color)
      : surface_(surface), cx_(cx), cy_(cy), rx_(rx), ry_(ry), color_(color),
        rx2_(Wide(static_cast<std::uint64_t>(rx)) * static_cast<std::uint64_t>(rx)),
        ry2_(Wide(static_cast<std::uint64_t>(ry)) * static_cast<std::uint64_t>(ry)) {}

  int Draw() {
    ShallowRegion();
    SteepRegion();
    return painted_;
  }

 private:
  // 4F(X, Y) for X = twoX / 2, Y = twoY / 2.
  Signed FourF(Signed twoX, Signed twoY) const {
    const Wide x = static_cast<Wide>(twoX), y = static_cast<Wide>(twoY);
    return static_cast<Signed>(ry2_ * x * x + rx2_ * y * y - 4 * rx2_ * ry2_);
  }

  // The closed forms, from a long double estimate put right with exact tests.
  std::int64_t ShallowY(std::int64_t x) const {
    const long double across = static_cast<long double>(Wide(rx_ - x) * static_cast<std::uint64_t>(rx_ + x));
    auto y = static_cast<std::int64_t>(std::max(0.0L, std::ceil(static_cast<long double>(ry_) / rx_ * std::sqrt(across) - 0.5L)));
    while (y > 0 && FourF(2 * Signed(x), 2 * Signed(y) - 1) >= 0) --y;
    while (FourF(2 * Signed(x), 2 * Signed(y) + 1) < 0) ++y;
    return y;
  }
  std::int64_t SteepX(std::int64_t y) const {
    const long double down = static_cast<long double>(Wide(ry_ - y) * static_cast<std::uint64_t>(ry_ + y));
    auto x = static_cast<std::int64_t>(std::max(0.0L, std::floor(static_cast<long double>(rx_) / ry_ * std::sqrt(down) + 0.5L)));
    while (x > 0 && FourF(2 * Signed(x) - 1, 2 * Signed(y)) > 0) --x;
    while (FourF(2 * Signed(x) + 1, 2 * Signed(y)) <= 0) ++x;
    return x;
  }

  bool Shallow(Signed x, Signed y) const { return ry2_ * static_cast<Wide>(x) <= rx2_ * static_cast<Wide>(y); }

  // Up to step t of the first region the curve falls by less than a pixel a step, and the loop
  // is still in that region there.
  bool ShallowJumpReaches(std::int64_t t) const {
    const std::int64_t y = ShallowY(t);
    return y > 0 && Shallow(t, y) && 2 * ry2_ * static_cast<Wide>(t) <= rx2_ * static_cast<Wide>(2 * y - 1);
  }

  // Moves the first region's walk towards step `target`, as far as the closed form holds. False
  // when it cannot move at all even though the loop is on the closed form: it never will further on.
  bool ShallowJump(std::int64_t target) {
    if (y_ != ShallowY(x_)) return true;  // Not on the closed form (yet): keep stepping.
    std::int64_t low = x_, high = target;  // The last step the jump may land on, by bisection.
    while (low < high) {
      const std::int64_t middle = low + (high - low + 1) / 2;
      if (ShallowJumpReaches(middle)) low = middle;
      else high = middle - 1;
    }
    if (low == x_) return false;
    x_ = low;
    y_ = ShallowY(low);
    decision_ = FourF(2 * Signed(x_) + 2, 2 * Signed(y_) - 1);
    return true;
  }

  void ShallowStep() {
    PlotQuad(x_, y_);
    if (decision_ < 0) {
      decision_ += 4 * Signed(ry2_) * (2 * Signed(x_) + 3);
    } else {
      decision_ += 4 * Signed(ry2_) * (2 * Signed(x_) + 3) - 8 * Signed(rx2_) * (Signed(y_) - 1);
      --y_;
    }
    ++x_;
  }

  // Steps to `target` in the first region, jumping over stretches longer than a few steps.
  void ShallowWalkTo(std::int64_t target, bool& jumps) {
    while (x_ < target && Shallow(x_, y_)) {
      if (jumps && target - x_ > 8) {
        const std::int64_t before = x_;
        jumps = ShallowJump(target);
        if (x_ != before) continue;
      }
      ShallowStep();
    }
  }

  void ShallowRegion() {
    x_ = 0;
    y_ = ry_;
    decision_ = FourF(2, 2 * Signed(ry_) - 1);
    bool jumps = true;
    const StepRange visible = VisibleOffsets(cx_, rx_, ScreenWidth);
    if (visible.first <= visible.last) {
      ShallowWalkTo(visible.first, jumps);
      while (x_ <= visible.last && Shallow(x_, y_)) ShallowStep();
    }
    // The rest cannot be seen: on to where the region ends, for the second region's start.
    ShallowWalkTo(rx_ + 1, jumps);
  }

  void SteepStep() {
    PlotQuad(x_, y_);
    if (decision_ > 0) {
      decision_ += 4 * Signed(rx2_) * (3 - 2 * Signed(y_));
    } else {
      decision_ += 8 * Signed(ry2_) * (Signed(x_) + 1) + 4 * Signed(rx2_) * (3 - 2 * Signed(y_));
      ++x_;
    }
    --y_;
  }

  // Moves the second region's walk down to row `target` when the loop is on the closed form and
  // the curve moves by less than a pixel a row from here down.
  void SteepJump(std::int64_t target) {
    if (target >= y_ - 1 || x_ != SteepX(y_)) return;
    if (2 * rx2_ * static_cast<Wide>(y_) > ry2_ * static_cast<Wide>(2 * x_ - 1)) return;
    y_ = target;
    x_ = SteepX(target);
    decision_ = FourF(2 * Signed(x_) + 1, 2 * Signed(y_) - 2);
  }

  void SteepRegion() {
    decision_ = FourF(2 * Signed(x_) + 1, 2 * Signed(y_) - 2);
    const StepRange visible = VisibleOffsets(cy_, y_, ScreenHeight);
    if (visible.first > visible.last) return;  // Nothing below can be seen.
    while (y_ > visible.last) {
      if (y_ - visible.last > 8) SteepJump(visible.last);
      if (y_ > visible.last) SteepStep();
    }
    while (y_ >= visible.first) SteepStep();
  }

  void PlotQuad(std::int64_t dx, std::int64_t dy) {
    Plot(cx_ + dx, cy_ + dy);
    if (dx != 0) Plot(cx_ - dx, cy_ + dy);
    if (dy != 0) Plot(cx_ + dx, cy_ - dy);
    if (dx != 0 && dy != 0) Plot(cx_ - dx, cy_ - dy);
  }

  void Plot(std::int64_t x, std::int64_t y) {
    if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return;
    surface_.Set(static_cast<int>(x), static_cast<int>(y), color_);
    ++painted_;
  }

  Surface& surface_;
  std::int64_t cx_, cy_, rx_, ry_;
  std::uint8_t color_;
  Wide rx2_, ry2_;
  std::int64_t x_ = 0, y_ = 0;
  Signed decision_ = 0;
  int painted_ = 0;
};

}  // namespace

int DrawEllipse(Surface& surface, std::int64_t centerX, std::int64_t centerY, std::int64_t radiusX,
                std::int64_t radiusY, std::uint8_t color) {
  if (centerX + radiusX < 0 || centerX - radiusX >= ScreenWidth || centerY + radiusY < 0 ||
      centerY - radiusY >= ScreenHeight) {
    return 0;
  }
  if (radiusX == 0 || radiusY == 0) {  // A straight run along the other axis, the centre once.
    int painted = 0;
    const auto plot = [&](std::int64_t x, std::int64_t y) {
      if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return;
      surface.Set(static_cast<int>(x), static_cast<int>(y), color);
      ++painted;
    };
    const auto run = [&](std::int64_t center, std::int64_t length, int limit, std::int64_t from, bool across) {
      const StepRange visible = VisibleOffsets(center, length, limit);
      for (std::int64_t d = std::max(visible.first, from); d <= visible.last; ++d) {
        if (across) plot(center + d, centerY);
        else plot(centerX, center + d);
        if (d == 0) continue;
        if (across) plot(center - d, centerY);
        else plot(centerX, center - d);
      }
    };
    if (centerY >= 0 && centerY < ScreenHeight) run(centerX, radiusX, ScreenWidth, 0, true);
    if (centerX >= 0 && centerX < ScreenWidth) run(centerY, radiusY, ScreenHeight, 1, false);
    return painted;
  }
  return EllipseWalk(surface, centerX, centerY, radiusX, radiusY, color).Draw();
}

}  // namespace platform
