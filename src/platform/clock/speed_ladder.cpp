// The speed ladder: the steps between DROMB_SPEED's slowest and fastest factors, then max.
#include "platform/clock/speed_ladder.h"

#include <array>
#include <cstdio>

namespace platform {
namespace {

// Slowest to fastest over the whole range DROMB_SPEED takes, in the 1-2-5 series so that every
// step is a round factor of two to two and a half; 0 (max) is above them all.
constexpr std::array<double, 16> Steps = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};

bool IsMax(double factor) { return factor <= 0; }

}  // namespace

double SlowerSpeed(double factor) {
  if (IsMax(factor)) return Steps.back();
  for (auto step = Steps.rbegin(); step != Steps.rend(); ++step) {
    if (*step < factor) return *step;
  }
  return factor;
}

double FasterSpeed(double factor) {
  if (IsMax(factor)) return 0;
  for (double step : Steps) {
    if (step > factor) return step;
  }
  return 0;
}

std::string SpeedName(double factor) {
  if (IsMax(factor)) return "max";
  if (factor == 1) return "normal";
  char text[32];
  std::snprintf(text, sizeof text, "%gx", factor);
  return text;
}

}  // namespace platform
