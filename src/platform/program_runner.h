// Starts the services, runs the program's entry and turns every way out into an exit code.
#pragma once

#include "platform/platform.h"

namespace platform {

using ProgramEntryPoint = void (*)();

// The process's start: answers --help and --version (any other argument is an error, exit code
// 2), reads the DROMB_* settings from the environment (a bad one is reported, exit code 2) and runs
// the program.
int RunProgram(ProgramEntryPoint entry, int argc, char** argv);

// With the options given; the settings inside them are already parsed.
int RunProgram(ProgramEntryPoint entry, PlatformOptions options);

}  // namespace platform
