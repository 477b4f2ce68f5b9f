// The run-time services: random numbers and ending the program.
#pragma once

int Random(int range);            // A uniform whole number 0..range-1; 0 when range <= 0
void Randomize();                 // Seed the generator from the time of day (or DROMB_SEED)
[[noreturn]] void Halt(int exitCode);  // End the program with an exit code
