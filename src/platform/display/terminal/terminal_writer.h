// Where the terminal front end's bytes go: the terminal on standard output, or a test's record.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

class TerminalWriter {
 public:
  virtual ~TerminalWriter() = default;
  // Writes what the terminal takes now, without waiting; returns how many bytes it took.
  virtual std::size_t WriteSome(std::string_view bytes) = 0;
  // Writes all of `bytes`, waiting while the terminal is full: the queries, and the last bytes at
  // the end. A terminal that has stalled, taking nothing for a while, is not waited for.
  virtual void WriteAll(std::string_view bytes) = 0;
};

}  // namespace platform
