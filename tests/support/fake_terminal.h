// The demo on a pseudo-terminal that the test plays the terminal of: it reads what the demo
// writes (or stops reading, as a stalled link does), answers the probe as any terminal might,
// hostile ones included, types keys and claims any size.
#pragma once

#include <sys/types.h>  // Required for: pid_t

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "support/run_binary.h"

namespace testing_support {

struct TerminalGeometry {
  unsigned short columns = 80, rows = 24;
  unsigned short width = 0, height = 0;  // In pixels; 0, as many terminals say, for unknown.
};

class FakeTerminal {
 public:
  // Starts the build's demo in `directory` with exactly `environment` (plus PATH), its standard
  // input, output and error the terminal, which is also its controlling terminal.
  // `prepare`, when given, runs in the child just before the demo starts (a resource limit).
  FakeTerminal(const std::filesystem::path& directory, const Environment& environment, TerminalGeometry geometry,
               void (*prepare)() = nullptr);
  ~FakeTerminal();  // Kills the demo if it still runs.
  FakeTerminal(const FakeTerminal&) = delete;
  FakeTerminal& operator=(const FakeTerminal&) = delete;

  pid_t Pid() const { return pid_; }
  int Master() const { return master_; }

  // Reads what the demo writes until `condition` holds for everything read so far, or the
  // timeout passes; returns whether it held.
  bool ReadUntil(const std::function<bool(std::string_view)>& condition, double timeoutSeconds);
  // Everything the demo has written that was read, from its start.
  const std::string& Output() const { return output_; }
  // Bytes from the terminal: keys typed, or answers to the demo's queries.
  void Send(std::string_view bytes);
  // A new size, with the signal a terminal sends for it.
  void Resize(TerminalGeometry geometry);

  // Waits for the demo to end; after the timeout it is killed (exit code -1). While it waits, the
  // terminal reads what the demo writes, unless `reading` is false: a terminal that has stalled.
  BinaryRun Wait(double timeoutSeconds, bool reading = true);

 private:
  void Drain();  // Reads what is there now.

  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
};

}  // namespace testing_support
