// How messages show a value the user gave: short, on one line, with no bytes that a terminal acts on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t MaxQuotedBytes = 80;  // Characters of a value shown, escapes included.

// Bytes outside printable ASCII as \xHH; a value that would show longer than MaxQuotedBytes is
// cut before the character that passes it, and marked with "...".
std::string EscapeValue(std::string_view value);
std::string QuoteValue(std::string_view value);  // EscapeValue between single quotes.

}  // namespace platform
