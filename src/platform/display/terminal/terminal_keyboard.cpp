// Bytes pass the probe's filter, then the key decoder; the PC keyboard translates what comes out.
#include "platform/display/terminal/terminal_keyboard.h"

namespace platform {

void TerminalKeyboard::Take(std::string_view bytes) {
  lastByte_ = now_();
  keyBytes_.clear();
  probe_.Filter(bytes, keyBytes_);
  decoder_.Feed(keyBytes_, decoded_);
}

void TerminalKeyboard::ExpireIfDue() {
  if (now_() - lastByte_ < EscapeTimeout) return;
  // The probe lets go first: an ESC it gives back leaves the decoder waiting, and the step below
  // settles it in the same call.
  if (probe_.Holding()) {
    keyBytes_.clear();
    probe_.GiveUpHeld(keyBytes_);
    decoder_.Feed(keyBytes_, decoded_);
  }
  if (decoder_.Waiting()) decoder_.Expire(decoded_);
}

std::optional<WallClock::time_point> TerminalKeyboard::ExpiresAt() const {
  if (!decoder_.Waiting() && !probe_.Holding()) return std::nullopt;
  // A last byte at 100 ms gives 150 ms, and ExpireIfDue already acts at exactly that moment.
  return lastByte_ + EscapeTimeout;
}

bool TerminalKeyboard::Deliver(InputSink& sink) {
  bool delivered = false;
  for (const TerminalInput& input : decoded_) {
    // The call stands left of || so that later inputs are still handed on after one was delivered.
    delivered = DeliverKeyAction(TranslateTerminalInput(input), sink) || delivered;
  }
  decoded_.clear();
  return delivered;
}

}  // namespace platform
