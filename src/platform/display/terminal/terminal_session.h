// The terminal's state while the demo holds it: raw keys, writes that never block, the
// alternate screen, the cursor hidden, the title saved.
#pragma once

#include <string>
#include <string_view>

#include "platform/display/terminal/picture_layout.h"
#include "platform/display/terminal/terminal_writer.h"

namespace platform {

class TerminalSession {
 public:
  TerminalSession() = default;
  ~TerminalSession() { Leave(); }
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Takes over standard input and output; false, with a one-line reason, when they are no terminal.
  [[nodiscard]] bool Enter(std::string& reason);
  // Puts back the saved mode, the cursor and the main screen; safe to call twice. The same
  // restoration also runs at process exit, at std::terminate and on a crash signal, should a
  // way out bypass this call.
  void Leave();

  static TerminalSize Size();  // Columns, rows and, when the terminal tells, pixels.
  // Does standard error write to the same terminal as standard output, as it does by default?
  static bool StandardErrorIsTheTerminal();
};

// Writes all of `bytes` to standard output, waiting for the terminal when it is full, for as long
// as it goes on taking them; false once it has taken nothing for a quarter of a second (it has
// stalled, and later calls do not wait until it takes something again), or has gone.
bool WriteToTerminal(std::string_view bytes);
// Writes what the terminal takes now, without waiting; returns how many bytes it took.
std::size_t WriteSome(std::string_view bytes);

// The terminal on standard output, which the session makes non-blocking.
class StandardOutputWriter final : public TerminalWriter {
 public:
  std::size_t WriteSome(std::string_view bytes) override { return platform::WriteSome(bytes); }
  void WriteAll(std::string_view bytes) override { [[maybe_unused]] const bool taken = WriteToTerminal(bytes); }
};

}  // namespace platform
