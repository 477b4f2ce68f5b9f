// An in-process platform for tests and benchmarks: headless, scripted keys, trace in memory,
// driver file at hand.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace testing_support {

struct TestPlatformOptions {
  std::string script;                     // DROMB_SCRIPT tokens.
  std::optional<std::uint64_t> seed = 1;  // DROMB_SEED; nullopt seeds from the clock.
  bool withDriverFile = true;             // Put SVGA256.BGI in the platform's current directory.
  double speed = 1.0;
  bool trace = true;                      // Keep the call trace; long runs that check only the screen switch it off.
  bool openGraphics = false;              // Open graphics mode at once, as start-up leaves it.
};

// Runs a routine to its end; returns the exit code if it ended the program, else nullopt.
std::optional<int> RunToExit(void (*routine)());

class TestPlatform {
 public:
  explicit TestPlatform(TestPlatformOptions options = {});
  ~TestPlatform();

  platform::Platform& Get() { return *platform_; }
  platform::Surface& Screen() { return platform_->Screen(); }
  platform::DrawingState& State() { return platform_->State(); }
  const std::filesystem::path& Directory() const { return directory_; }

  void OpenGraphics();  // What start-up does: install SVGA256 and open mode 3.

  std::optional<int> Run(void (*routine)()) { return RunToExit(routine); }  // On this platform.

  std::vector<std::string> TraceLines() const { return platform_->CallTrace().Lines(); }
  void ClearTrace() { platform_->CallTrace().ClearLines(); }
  std::string TextScreen() const { return textScreen_.str(); }
  std::string Errors() const { return errors_.str(); }

 private:
  std::filesystem::path directory_;
  std::ostringstream textScreen_;
  std::ostringstream errors_;
  std::unique_ptr<platform::Platform> platform_;
  std::unique_ptr<platform::ActivePlatformScope> scope_;
};

// A fresh empty directory under the system's temporary directory, removed by its owner.
std::filesystem::path MakeTempDirectory();

// `count` lines of `lines` from index `first`.
std::vector<std::string> Slice(const std::vector<std::string>& lines, std::size_t first, std::size_t count);

// Lines that start with a prefix, in order.
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, const std::string& prefix);

}  // namespace testing_support
