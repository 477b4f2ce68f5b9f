// Builds the default palette from the DAC's 6-bit levels.
#include "platform/raster/palette.h"

namespace platform {
namespace {

constexpr std::uint8_t Scale6To8(int level) {  // 0..63 to 0..255, rounded to nearest.
  return static_cast<std::uint8_t>((level * 255 + 31) / 63);
}

constexpr Rgb Dac(int r, int g, int b) { return {Scale6To8(r), Scale6To8(g), Scale6To8(b)}; }

// The sixteen standard colours.
constexpr std::array<Rgb, 16> StandardColors = {
    Dac(0x00, 0x00, 0x00), Dac(0x00, 0x00, 0x2A), Dac(0x00, 0x2A, 0x00), Dac(0x00, 0x2A, 0x2A),
    Dac(0x2A, 0x00, 0x00), Dac(0x2A, 0x00, 0x2A), Dac(0x2A, 0x15, 0x00), Dac(0x2A, 0x2A, 0x2A),
    Dac(0x15, 0x15, 0x15), Dac(0x15, 0x15, 0x3F), Dac(0x15, 0x3F, 0x15), Dac(0x15, 0x3F, 0x3F),
    Dac(0x3F, 0x15, 0x15), Dac(0x3F, 0x15, 0x3F), Dac(0x3F, 0x3F, 0x15), Dac(0x3F, 0x3F, 0x3F),
};

// The grey ramp from black to white.
constexpr std::array<int, 16> GreyLevels = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                            0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};

// Each hue ramp walks blue, magenta, red, yellow, green, cyan and back towards blue in 24 steps,
// between a low and a high level; nine ramps: three intensities times three saturations.
constexpr std::array<std::array<int, 5>, 9> RampLevels = {{
    {0x00, 0x10, 0x1F, 0x2F, 0x3F}, {0x1F, 0x27, 0x2F, 0x37, 0x3F}, {0x2D, 0x31, 0x36, 0x3A, 0x3F},
    {0x00, 0x07, 0x0E, 0x15, 0x1C}, {0x0E, 0x11, 0x15, 0x18, 0x1C}, {0x14, 0x16, 0x18, 0x1A, 0x1C},
    {0x00, 0x04, 0x08, 0x0C, 0x10}, {0x08, 0x0A, 0x0C, 0x0E, 0x10}, {0x0B, 0x0C, 0x0D, 0x0F, 0x10},
}};

Rgb RampColor(const std::array<int, 5>& level, int step) {
  const int lo = level[0];
  const int hi = level[4];
  const int phase = step / 4;  // Which side of the colour hexagon.
  const int rising = level[step % 4];
  const int falling = level[4 - step % 4];
  switch (phase) {
    case 0: return Dac(rising, lo, hi);    // blue to magenta: red rises
    case 1: return Dac(hi, lo, falling);   // magenta to red: blue falls
    case 2: return Dac(hi, rising, lo);    // red to yellow: green rises
    case 3: return Dac(falling, hi, lo);   // yellow to green: red falls
    case 4: return Dac(lo, hi, rising);    // green to cyan: blue rises
    default: return Dac(lo, falling, hi);  // cyan to blue: green falls
  }
}

Palette BuildDefaultPalette() {
  Palette palette{};
  for (int i = 0; i < 16; ++i) palette[i] = StandardColors[i];
  for (int i = 0; i < 16; ++i) palette[16 + i] = Dac(GreyLevels[i], GreyLevels[i], GreyLevels[i]);
  for (int ramp = 0; ramp < 9; ++ramp) {
    for (int step = 0; step < 24; ++step) palette[32 + ramp * 24 + step] = RampColor(RampLevels[ramp], step);
  }
  for (int i = 248; i < 256; ++i) palette[i] = Dac(0, 0, 0);
  return palette;
}

}  // namespace

const Palette& DefaultPalette() {
  static const Palette palette = BuildDefaultPalette();
  return palette;
}

}  // namespace platform
