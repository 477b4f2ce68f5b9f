// The trace's quoting on any bytes: the quoted form is printable ASCII, one line, and reading
// its escapes back gives the bytes again.
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/trace/trace.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  std::abort();
}

// The reader a consumer of the trace would write.
std::string Unquote(std::string_view quoted) {
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') std::abort();
  std::string bytes;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    const char c = quoted[i];
    if (c == '"') std::abort();  // An unescaped quote would end the text early.
    if (c != '\\') {
      bytes += c;
      continue;
    }
    if (i + 2 >= quoted.size()) std::abort();
    const char kind = quoted[++i];
    if (kind == '"' || kind == '\\') {
      bytes += kind;
    } else if (kind == 'x') {
      if (i + 2 >= quoted.size() - 1) std::abort();  // Two digits before the closing quote.
      const int high = HexDigit(quoted[i + 1]), low = HexDigit(quoted[i + 2]);
      bytes += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      std::abort();
    }
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string line = platform::TraceLine("T").Text(text).Take();
  for (const char c : line) {
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) std::abort();
  }
  if (line.substr(0, 2) != "T ") std::abort();
  if (Unquote(std::string_view(line).substr(2)) != text) std::abort();
  return 0;
}
