// Base64 of a byte string, for the image protocols' payloads.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Appends the encoding to `out` without clearing it: full groups of three bytes become four
// characters each, then one or two leftover bytes are padded with '=' to four. Empty input appends
// nothing.
inline void AppendBase64(std::string_view bytes, std::string& out) {
  static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t whole = bytes.size() / 3 * 3;
  out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < whole; i += 3) {
    const unsigned triple = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    out += Alphabet[triple >> 18];
    out += Alphabet[(triple >> 12) & 63];
    out += Alphabet[(triple >> 6) & 63];
    out += Alphabet[triple & 63];
  }
  const std::size_t rest = bytes.size() - whole;
  if (rest == 0) return;
  // Missing bytes count as zero bits: a lone 0x4D gives 0x4D0000, indices 19 and 16, so "TQ==".
  const unsigned triple = (data[whole] << 16) | (rest == 2 ? data[whole + 1] << 8 : 0);
  out += Alphabet[triple >> 18];
  out += Alphabet[(triple >> 12) & 63];
  out += rest == 2 ? Alphabet[(triple >> 6) & 63] : '=';
  out += '=';
}

}  // namespace platform
