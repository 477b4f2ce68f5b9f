// The call trace: one line per platform operation the program calls, in order.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/output_file.h"

namespace platform {

class Trace {
 public:
  Trace() = default;                               // Off.
  static Trace ToFile(const std::string& path);    // Throws SettingError with the OS's reason.
  static Trace InMemory();                         // Keeps the lines, for tests.

  bool Enabled() const { return enabled_; }
  // A failed write turns the trace off and keeps the reason; a write cut short because the
  // program is ending (OutputFile::CutShort) only turns it off.
  void Write(std::string line);
  void Flush();

  // The first failed write's one-line message, handed out once: whoever takes it reports it.
  std::optional<std::string> TakeFailure();
  bool Failed() const { return failure_.has_value(); }
  bool FailurePending() const { return failure_.has_value() && !failureTaken_; }

  // Flushes and puts the file in place under its name, or closes it where it got; a failure is
  // kept as above.
  void Finish();

  const std::vector<std::string>& Lines() const { return lines_; }  // In-memory traces only.
  void ClearLines() { lines_.clear(); }

 private:
  void Fail(int code);

  bool enabled_ = false;
  bool inMemory_ = false;
  std::unique_ptr<OutputFile> file_;
  std::vector<std::string> lines_;
  std::optional<std::string> failure_;
  bool failureTaken_ = false;
};

// Builds one trace line: `Name arg arg -> result`.
class TraceLine {
 public:
  explicit TraceLine(std::string_view name) : text_(name) {}
  TraceLine& Int(long long value);
  TraceLine& Text(std::string_view text);  // Quoted, with \" \\ and \xHH escapes.
  TraceLine& Word(std::string_view word);  // Verbatim, e.g. 32x32.
  TraceLine& Result(long long value);
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

}  // namespace platform
