// A fixed ring of keystrokes: a key flood never grows memory and never splits a two-code key.
#include "platform/keyboard/key_buffer.h"

namespace platform {

bool KeyBuffer::Push(Keystroke key) {
  if (count_ == Capacity) return false;
  ring_[(head_ + count_) % Capacity] = key;
  ++count_;
  return true;
}

std::uint8_t KeyBuffer::TakeCode() {
  if (pendingScan_) {
    const std::uint8_t scan = *pendingScan_;
    pendingScan_.reset();
    return scan;
  }
  if (count_ == 0) return 0;
  const Keystroke key = ring_[head_];
  head_ = (head_ + 1) % Capacity;
  --count_;
  if (key.extended) {
    pendingScan_ = key.scan;
    return 0;
  }
  return key.code;
}

void KeyBuffer::Clear() {
  head_ = 0;
  count_ = 0;
  pendingScan_.reset();
}

}  // namespace platform
