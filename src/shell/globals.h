// The program-wide integers the program is built around; every one is 0 when the program starts.
#pragma once

#include <cstdint>

extern std::int16_t GraphDriver;   // Driver number from InstallUserDriver; InitGraph writes its status here on failure
extern std::int16_t GraphMode;     // The graphics mode asked of InitGraph
extern unsigned char MenuKey;      // The code a menu read last
extern std::int16_t ColorCounter;  // Loop variable of the colour runs; the step routines read it as their colour

void ResetProgramGlobals();  // Back to 0, as at program start
