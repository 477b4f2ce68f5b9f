// Runs the real dromb-demo binary as a user would, with a chosen environment and directory.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace testing_support {

struct BinaryRun {
  int exitCode = -1;  // -1 when it did not exit by itself in time (it is then killed).
  std::string out;
  std::string err;
};

// Starts the demo in `directory` with exactly `environment` (plus PATH); waits up to `timeoutSeconds`.
BinaryRun RunDemo(const std::filesystem::path& directory, const std::map<std::string, std::string>& environment,
                  int timeoutSeconds = 60);

}  // namespace testing_support
