// For tests of the installed demo: run a shell command, and play the same scripted run through
// an installed launcher and through the build's own binary to compare what they wrote.
#pragma once

#include <filesystem>
#include <string>

#include "support/run_binary.h"

namespace testing_support {

// Runs `command` with /bin/sh; its output goes to `log`, returned on failure by the caller.
int RunShell(const std::string& command, const std::filesystem::path& log);
std::string ReadText(const std::filesystem::path& path);

// Plays the main menu headless through `launcher`, started in `userDirectory` (no driver file
// there) with a snapshot to a relative path; returns the run.
BinaryRun PlayMenuThrough(const std::filesystem::path& launcher, const std::filesystem::path& userDirectory);

// The same snapshot from the build's own binary, in a directory of its own with the driver file.
std::string BuildsOwnMenuSnapshot();

}  // namespace testing_support
