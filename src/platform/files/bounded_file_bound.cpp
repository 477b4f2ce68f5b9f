// The end of a bounded read, the same on every system.
#include "platform/files/bounded_file.h"

namespace platform::detail {

std::optional<std::string> KeepWithinBound(std::string text, std::size_t size, std::size_t maxBytes, std::string& why) {
  if (size > maxBytes) {
    why = maxBytes % (1 << 20) == 0 ? "larger than " + std::to_string(maxBytes >> 20) + " MiB"
                                    : "larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  text.resize(size);
  return text;
}

}  // namespace platform::detail
