// Storage for the program-wide integers.
#include "shell/globals.h"

// Defines the program-wide integers, which start at 0 and which ResetProgramGlobals returns there.
std::int16_t GraphDriver = 0;
std::int16_t GraphMode = 0;
unsigned char MenuKey = 0;
std::int16_t ColorCounter = 0;

void ResetProgramGlobals() {
  GraphDriver = 0;
  GraphMode = 0;
  MenuKey = 0;
  ColorCounter = 0;
}
