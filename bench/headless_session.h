// An in-process headless platform for the benchmarks: graphics open, trace off, keys from a script.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "platform/platform.h"

namespace bench {

struct SessionOptions {
  std::string script;  // BGI_SCRIPT tokens; the effects that read a key need "wait x".
  double speed = 0.0;  // 0 is `max`: drawing costs no virtual time.
  bool openGraphics = true;
};

// A platform made active for the session's lifetime, as the program would find it after start-up.
class HeadlessSession {
 public:
  explicit HeadlessSession(SessionOptions options = {});
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  platform::Platform& Get() { return *platform_; }
  platform::Surface& Screen() { return platform_->Screen(); }

  // Runs a routine to its end; returns the exit code if it ended the program, else nullopt.
  std::optional<int> Run(void (*routine)());

 private:
  std::ostringstream textScreen_;
  std::ostringstream errors_;
  std::unique_ptr<platform::Platform> platform_;
  std::unique_ptr<platform::ActivePlatformScope> scope_;
};

// A directory, made once per process, holding the driver file that InitGraph reads.
const std::filesystem::path& DriverDirectory();

}  // namespace bench
