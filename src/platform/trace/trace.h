// The call trace: one line per platform operation the program calls, in order.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Trace {
 public:
  Trace() = default;                                   // Off.
  explicit Trace(std::unique_ptr<std::ostream> out);   // Writes to a stream (a file).
  static Trace InMemory();                             // Keeps the lines, for tests.

  bool Enabled() const { return enabled_; }
  void Write(std::string line);
  void Flush();

  const std::vector<std::string>& Lines() const { return lines_; }  // In-memory traces only.
  void ClearLines() { lines_.clear(); }

 private:
  bool enabled_ = false;
  bool inMemory_ = false;
  std::unique_ptr<std::ostream> out_;
  std::vector<std::string> lines_;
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
