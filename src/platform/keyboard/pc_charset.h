// The PC character set's upper half, for turning typed Unicode characters into PC codes.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// The PC code (0x20..0xFF) of a Unicode character; nullopt when the PC set has no such character.
std::optional<std::uint8_t> PcCodeFor(char32_t character);

}  // namespace platform
