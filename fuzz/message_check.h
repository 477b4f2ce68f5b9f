// What every error message must be: one line, of bounded length, with no control bytes.
#pragma once

#include <cstdlib>
#include <string_view>

namespace fuzz {

inline constexpr std::size_t MaxMessageLength = 400;

inline void CheckMessage(std::string_view message) {
  if (message.empty() || message.size() > MaxMessageLength) std::abort();
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) std::abort();
  }
}

}  // namespace fuzz
