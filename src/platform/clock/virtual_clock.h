// Virtual time: what every operation costs, so the demo keeps its pace on any machine.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

using VirtualNanos = std::int64_t;  // Nanoseconds of virtual time since the platform started.

inline constexpr VirtualNanos NanosPerMilli = 1'000'000;
inline constexpr VirtualNanos Forever = INT64_MAX;

// The operations whose cost the clock models.
enum class Operation {
  Clear, SetState, Text, Line, Rectangle, Circle, PutPixel, GetPixel, PutImage, KeyCheck, Random,
};
inline constexpr std::size_t OperationCount = 11;

// How fast the simulated machine draws. Costs are per call plus per pixel touched; the speed
// factor divides them, and `max` makes drawing free. Delays and key checks are never scaled.
class CostModel {
 public:
  CostModel();
  void SetSpeed(double factor);  // 1 is the normal pace; 0 means max.
  double Speed() const { return factor_; }

  VirtualNanos Cost(Operation op, int pixels) const {  // Integer only: this runs on every call.
    const auto i = static_cast<std::size_t>(op);
    return perCall_[i] + ((perPixel_[i] * pixels) >> PixelShift);
  }
  VirtualNanos Cheapest() const;  // The least Cost gives for any operation.

 private:
  static constexpr int PixelShift = 10;  // Per-pixel costs are kept in 1/1024 ns.
  static constexpr double PixelScale = 1 << PixelShift;

  double factor_ = 1.0;
  std::array<VirtualNanos, OperationCount> perCall_{};
  std::array<VirtualNanos, OperationCount> perPixel_{};
};

// The clock itself: a counter that only moves forward.
class VirtualClock {
 public:
  VirtualNanos Now() const { return now_; }
  void Advance(VirtualNanos by) { now_ += by; }
  void AdvanceTo(VirtualNanos when) {
    if (when > now_) now_ = when;
  }

 private:
  VirtualNanos now_ = 0;
};

}  // namespace platform
