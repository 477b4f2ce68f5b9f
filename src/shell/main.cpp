// The process entry: the platform answers its arguments, reads its settings, then runs the program.
#include <cstdlib>

#include "platform/program_runner.h"
#include "shell/program.h"

// Through exit() rather than a return: on a web page main() is suspended at every wait, and
// only exit() carries the code to the page.
int main(int argc, char** argv) { std::exit(platform::RunProgram(ProgramMain, argc, argv)); }
