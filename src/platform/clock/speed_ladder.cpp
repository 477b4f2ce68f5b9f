// The speeds that Ctrl+F11 and Ctrl+F12 step through, and their names.
#include "platform/clock/speed_ladder.h"

#include <array>
#include <cstdio>

namespace platform {
namespace {

// Slowest to fastest; 0 (max) is above them all.
constexpr std::array<double, 9> Steps = {0.125, 0.25, 0.5, 1, 2, 4, 8, 16, 32};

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
