// Reads a fuzzer's bytes as typed values: full-range ints that are as likely to sit near the
// screen or near the limits of int as anywhere else, and whatever is left as bytes.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }

  // A tag byte picks the range, four bytes give the value: near the screen, near INT_MIN or
  // INT_MAX, or anywhere in int.
  int Int() {
    const std::uint8_t tag = Byte();
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = bits << 8 | Byte();
    const int offset = static_cast<int>(bits % 4096);
    switch (tag % 4) {
      case 0: return offset - 1024;
      case 1: return INT_MIN + offset;
      case 2: return INT_MAX - offset;
      default: {
        int value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
      }
    }
  }

  std::span<const std::uint8_t> Rest() {
    const std::span<const std::uint8_t> rest(data_ + position_, size_ - position_);
    position_ = size_;
    return rest;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace fuzz
