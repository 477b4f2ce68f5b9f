// The program's entry: start-up, the main menu, shutdown.
#pragma once

void ProgramMain();  // Runs the whole program and ends it with Halt
