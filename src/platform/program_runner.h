// Starts the services, runs the program's entry and turns every way out into an exit code.
#pragma once

#include "platform/platform.h"

namespace platform {

using ProgramEntryPoint = void (*)();

// Reads the BGI_* settings from the environment first; a bad one is reported and gives exit code 2.
int RunProgram(ProgramEntryPoint entry, char** environment);

// With the options given; the settings inside them are already parsed.
int RunProgram(ProgramEntryPoint entry, PlatformOptions options);

}  // namespace platform
