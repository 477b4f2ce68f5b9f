// The process entry: the platform reads its settings, then runs the program.
#include <unistd.h>  // Required for: environ

#include <cstdlib>  // Required for: std::exit()

#include "platform/program_runner.h"
#include "shell/program.h"

// Through exit() rather than a return: on a web page main() is suspended at every wait, and
// only exit() carries the code to the page.
int main() { std::exit(platform::RunProgram(ProgramMain, environ)); }
