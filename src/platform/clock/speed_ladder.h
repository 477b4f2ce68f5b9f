// The speeds that Ctrl+F11 and Ctrl+F12 step through, and how a speed is named for the user.
#pragma once

#include <string>

namespace platform {

double SlowerSpeed(double factor);  // The next step down; the slowest step stays.
double FasterSpeed(double factor);  // The next step up; `max` (0) stays.
std::string SpeedName(double factor);  // "normal", "max", "2x", "0.25x".

}  // namespace platform
