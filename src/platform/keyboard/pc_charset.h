// The PC's character set: which Unicode characters a PC keyboard can type, and their codes.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// The code of a typed character: ASCII 32..126 as itself, and the accented letters, currency
// signs, Greek letters and symbols of the PC's upper half. Anything else has no code.
std::optional<std::uint8_t> PcCodeOf(char32_t character);

}  // namespace platform
