// The block text: the full block of the PC character set, which the 8x8 font draws as a solid cell.
#pragma once

inline constexpr const char* BlockText = "\xDB";  // Character 219, alone.
