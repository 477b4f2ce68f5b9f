// The cost table of the simulated machine.
#include "platform/clock/virtual_clock.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

struct OperationCost {
  VirtualNanos perCall;
  VirtualNanos perPixel;
};

// Indexed by Operation. Calibrated so that the demo plays as it did on a mid-1990s PC with a
// banked SVGA card: every pixel written through the graphics services costs about 1.7 us, a
// circle's pixel more (its octants are computed for the aspect), a text call a lot up front
// (the glyphs are fetched and laid out), and a random number a few microseconds.
constexpr std::array<OperationCost, OperationCount> Costs = {{
    {20'000, 50},      // Clear: the whole screen is about 24 ms.
    {2'000, 0},        // SetState
    {250'000, 12'000},  // Text
    {50'000, 1'700},   // Line
    {50'000, 1'700},   // Rectangle
    {100'000, 4'000},  // Circle
    {10'000, 0},       // PutPixel
    {10'000, 0},       // GetPixel
    {100'000, 1'730},  // PutImage
    {2'000, 0},        // KeyCheck
    {3'000, 0},        // Random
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

VirtualNanos CostModel::Cheapest() const { return *std::min_element(perCall_.begin(), perCall_.end()); }

}  // namespace platform
