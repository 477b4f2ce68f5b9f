// The terminal's bytes as key presses: the probe's answers taken out, key sequences decoded.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/front_end.h"
#include "platform/display/terminal/terminal_keys.h"
#include "platform/display/terminal/terminal_probe.h"

namespace platform {

// A lone ESC is the Esc key once this passes without another byte; a sequence never pauses so long.
inline constexpr auto EscapeTimeout = std::chrono::milliseconds(50);

// Keeps its place across reads. What it decodes waits, in order, until Deliver.
class TerminalKeyboard {
 public:
  TerminalKeyboard(TerminalProbe& probe, KeyDecoder::Family family, WallClockReader now = &WallClock::now)
      : probe_(probe), decoder_(family), now_(now) {}

  void Take(std::string_view bytes);  // Bytes read from the terminal.
  // Once EscapeTimeout has passed since the last byte, bytes held as the start of a sequence or an
  // answer are decided: a lone ESC is the Esc key, an answer's start was keys.
  void ExpireIfDue();
  std::optional<WallClock::time_point> ExpiresAt() const;  // When bytes are held: when they are decided.
  bool Deliver(InputSink& sink);  // Hands on what was decoded; true when something was delivered.

 private:
  TerminalProbe& probe_;
  KeyDecoder decoder_;
  WallClockReader now_;
  WallClock::time_point lastByte_{};
  std::string keyBytes_;
  std::vector<TerminalInput> decoded_;
};

}  // namespace platform
