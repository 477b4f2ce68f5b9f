// The standard VGA 256-colour default palette, applied only when a frame is shown or saved.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

using Palette = std::array<Rgb, 256>;

const Palette& DefaultPalette();  // The default palette, 6-bit DAC values scaled to 0..255.

}  // namespace platform
