// The cost table of the simulated machine.
#include "platform/clock/virtual_clock.h"

#include <cmath>

namespace platform {
namespace {

struct OperationCost {
  VirtualNanos perCall;
  VirtualNanos perPixel;
};

// Indexed by Operation.
constexpr std::array<OperationCost, OperationCount> Costs = {{
    {2'000, 20},     // Clear
    {1'000, 0},      // SetState
    {20'000, 200},   // Text
    {10'000, 200},   // Line
    {20'000, 200},   // Rectangle
    {50'000, 200},   // Circle
    {2'000, 0},      // PutPixel
    {2'000, 0},      // GetPixel
    {20'000, 200},   // PutImage
    {500, 0},        // KeyCheck
    {500, 0},        // Random
}};

}  // namespace

CostModel::CostModel() { SetSpeed(1.0); }

void CostModel::SetSpeed(double factor) {
  factor_ = factor;
  for (std::size_t op = 0; op < OperationCount; ++op) {
    // Looking for a key is a console service, not drawing: never scaled, so that virtual time
    // still moves in a polling loop at the `max` speed.
    const bool scaled = op != static_cast<std::size_t>(Operation::KeyCheck);
    const double divisor = scaled ? factor : 1.0;
    if (divisor <= 0.0) {
      perCall_[op] = 0;
      perPixel_[op] = 0;
      continue;
    }
    perCall_[op] = std::llround(static_cast<double>(Costs[op].perCall) / divisor);
    perPixel_[op] = std::llround(static_cast<double>(Costs[op].perPixel) * PixelScale / divisor);
  }
}

}  // namespace platform
