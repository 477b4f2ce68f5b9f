// The process entry: the platform reads its settings, then runs the program.
#include <unistd.h>  // Required for: environ

#include "platform/program_runner.h"
#include "shell/program.h"

int main() { return platform::RunProgram(ProgramMain, environ); }
