// The keyboard buffer of PC key codes, with the break request beside it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/keyboard/keystroke.h"

namespace platform {

class KeyBuffer {
 public:
  // Keystrokes, a two-code key one: room for a burst typed ahead during a long effect, twice the 16
  // words a PC's buffer had. Beyond it a keystroke is dropped, never half of one.
  static constexpr std::size_t Capacity = 32;

  // Queues a keystroke; when the buffer is full the keystroke is dropped whole.
  bool Push(Keystroke key);

  bool HasCode() const { return pendingScan_.has_value() || count_ > 0; }  // Is a code waiting?
  std::uint8_t TakeCode();  // The next code; callers check HasCode() first.
  void Clear();             // Drops every waiting code, the second half of a two-code key too.

  std::size_t Keystrokes() const { return count_; }  // Queued keystrokes, not counting a pending second code.

  void RequestBreak() { breakRequested_ = true; }  // Ctrl-Break: acted on at the next key read.
  bool BreakRequested() const { return breakRequested_; }

 private:
  std::array<Keystroke, Capacity> ring_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  std::optional<std::uint8_t> pendingScan_;  // Second code of a two-code key already half read.
  bool breakRequested_ = false;
};

}  // namespace platform
