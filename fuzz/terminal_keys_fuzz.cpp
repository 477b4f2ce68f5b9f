// The terminal key decoder on any bytes, fed in pieces of any size: it never faults, never holds
// a sequence without bound, and after expiry always returns to its ground state.
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/display/terminal/terminal_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto family = (data[0] & 1) ? platform::KeyDecoder::Family::LinuxConsole : platform::KeyDecoder::Family::Common;
  const std::size_t piece = 1 + (data[0] >> 1) % 16;
  platform::KeyDecoder decoder(family);
  std::vector<platform::TerminalInput> inputs;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  for (std::size_t at = 0; at < bytes.size(); at += piece) decoder.Feed(bytes.substr(at, piece), inputs);
  // Each byte gives at most a handful of inputs (an Alt prefix and a two-code key).
  if (inputs.size() > 4 * bytes.size() + 4) std::abort();
  decoder.Expire(inputs);
  if (decoder.Waiting()) std::abort();
  return 0;
}
