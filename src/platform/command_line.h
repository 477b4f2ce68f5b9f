// The platform's own arguments: the program takes none, so the only ones are --help and --version.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class CommandLineAnswer { RunProgram, Help, Version, BadArgument };

struct CommandLineReading {
  CommandLineAnswer answer = CommandLineAnswer::RunProgram;
  std::string badArgument;  // The first argument that is neither --help nor --version.

  // For BadArgument: the one line that names it, quoted so that no byte of it reaches the terminal.
  std::string Complaint() const;
};

// Reads argv[1..argc-1]: none runs the program; --help wins over --version; anything else is bad.
CommandLineReading ReadCommandLine(int argc, char** argv);

std::string_view HelpText();     // What --help prints (the manual page is made from it too).
std::string VersionText();       // What --version prints: "dromb-demo VERSION".
std::string_view ProgramVersion();  // The project's version, e.g. "1.0.0".

}  // namespace platform
