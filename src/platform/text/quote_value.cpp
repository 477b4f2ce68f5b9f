// Quotes a value for a one-line message.
#include "platform/text/quote_value.h"

namespace platform {

std::string EscapeValue(std::string_view value) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string escaped;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto byte = static_cast<unsigned char>(value[i]);
    const bool plain = byte >= 32 && byte <= 126;
    if (escaped.size() + (plain ? 1 : 4) > MaxQuotedBytes) return escaped + "...";
    if (plain) {
      escaped += value[i];
    } else {
      escaped += "\\x";
      escaped += Hex[byte >> 4];
      escaped += Hex[byte & 15];
    }
  }
  return escaped;
}

// Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "'" + std::string at -O3.
std::string QuoteValue(std::string_view value) {
  std::string quoted = "'";
  quoted += EscapeValue(value);
  quoted += '\'';
  return quoted;
}

}  // namespace platform
