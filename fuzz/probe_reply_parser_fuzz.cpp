// The terminal's replies taken out of any bytes, fed in pieces of any size: it never faults,
// reads the same in pieces as in one read, never makes bytes up, and after expiry holds nothing.
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/display/terminal/probe_reply_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 16;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  platform::ProbeReplyParser whole;
  std::string wholeKeys;
  whole.Feed(bytes, wholeKeys);
  whole.Expire(wholeKeys);

  platform::ProbeReplyParser pieces;
  std::string pieceKeys;
  for (std::size_t at = 0; at < bytes.size(); at += piece) pieces.Feed(bytes.substr(at, piece), pieceKeys);
  pieces.Expire(pieceKeys);

  if (pieceKeys != wholeKeys || !(pieces.Abilities() == whole.Abilities())) std::abort();
  if (wholeKeys.size() > bytes.size() || whole.Waiting()) std::abort();
  // What passes on is the input with whole replies taken out, so it is a subsequence of it.
  std::size_t matched = 0;
  for (std::size_t i = 0; i < bytes.size() && matched < wholeKeys.size(); ++i) matched += bytes[i] == wholeKeys[matched];
  if (matched != wholeKeys.size()) std::abort();
  return 0;
}
