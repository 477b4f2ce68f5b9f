// The nearest terminal colour by arithmetic: the 6x6x6 cube is a grid, so its nearest point is the
// nearest level of each channel; the grey ramp is nearest at the mean.
#include "platform/display/terminal/terminal_colors.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/raster/palette.h"

namespace platform {
namespace {

// Turns an RGB colour into the number that stands for it at a given colour depth, and that number
// into SGR parameters. TerminalColor picks the conversion by depth; AppendColor takes the result
// apart again and relies on the range each conversion returns. The tables are constant and nothing
// is kept between calls.
constexpr std::array<int, 6> CubeLevels = {0, 95, 135, 175, 215, 255};

// The cube level nearest to each channel value.
constexpr std::array<std::uint8_t, 256> NearestLevel = [] {
  std::array<std::uint8_t, 256> table{};
  for (int v = 0; v < 256; ++v) {
    int best = 0;
    for (int i = 1; i < 6; ++i) {
      // The strict comparison leaves a tie at the lower level: 115 is 20 away from both 95 and 135
      // and gets index 1.
      if (std::abs(CubeLevels[i] - v) < std::abs(CubeLevels[best] - v)) best = i;
    }
    table[v] = static_cast<std::uint8_t>(best);
  }
  return table;
}();

// The sixteen colours as most terminals show them by default.
constexpr std::array<Rgb, 16> AnsiColors = {{{0, 0, 0}, {170, 0, 0}, {0, 170, 0}, {170, 85, 0},
                                             {0, 0, 170}, {170, 0, 170}, {0, 170, 170}, {170, 170, 170},
                                             {85, 85, 85}, {255, 85, 85}, {85, 255, 85}, {255, 255, 85},
                                             {85, 85, 255}, {255, 85, 255}, {85, 255, 255}, {255, 255, 255}}};

int Distance(int r, int g, int b, int r2, int g2, int b2) {
  return (r - r2) * (r - r2) + (g - g2) * (g - g2) + (b - b2) * (b - b2);
}

// The channels index NearestLevel unchecked, so they must lie in 0 to 255.
std::uint32_t Nearest240(int r, int g, int b) {
  const int ri = NearestLevel[r], gi = NearestLevel[g], bi = NearestLevel[b];
  const int cube = Distance(r, g, b, CubeLevels[ri], CubeLevels[gi], CubeLevels[bi]);
  // Adding 5 rounds to the nearest step of 10 and the clamp holds the ends: a mean of 128 gives
  // step 12, level 128; a mean of 255 gives 25, held at 23, level 238.
  const int greyStep = std::clamp(((r + g + b) / 3 - 8 + 5) / 10, 0, 23);
  const int level = 8 + 10 * greyStep;
  const int grey = Distance(r, g, b, level, level, level);
  // A tie goes to the cube. For 128, 128, 128 the cube's 135 is at distance 147 and the ramp's 128
  // at 0, so the result is 244.
  if (grey < cube) return static_cast<std::uint32_t>(232 + greyStep);
  return static_cast<std::uint32_t>(16 + 36 * ri + 6 * gi + bi);
}

std::uint32_t Nearest16(int r, int g, int b) {
  std::uint32_t best = 0;
  // Above the largest distance, 3 * 255 * 255 = 195075, so the first entry is taken at once.
  int bestDistance = 1 << 30;
  for (std::uint32_t i = 0; i < AnsiColors.size(); ++i) {
    const int d = Distance(r, g, b, AnsiColors[i].r, AnsiColors[i].g, AnsiColors[i].b);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

void AppendNumber(std::string& out, std::uint32_t n) { out += std::to_string(n); }

}  // namespace

std::uint32_t TerminalColor(ColorDepth depth, int red, int green, int blue) {
  switch (depth) {
    case ColorDepth::Truecolor: return static_cast<std::uint32_t>((red << 16) | (green << 8) | blue);
    case ColorDepth::Indexed256: return Nearest240(red, green, blue);
    case ColorDepth::Indexed16: return Nearest16(red, green, blue);
  }
  return 0;
}

void AppendColor(std::string& out, ColorDepth depth, int ground, std::uint32_t color) {
  switch (depth) {
    case ColorDepth::Truecolor:
      AppendNumber(out, static_cast<std::uint32_t>(ground));
      out += ";2;";
      AppendNumber(out, color >> 16);
      out += ';';
      AppendNumber(out, (color >> 8) & 0xFF);
      out += ';';
      AppendNumber(out, color & 0xFF);
      return;
    case ColorDepth::Indexed256:
      AppendNumber(out, static_cast<std::uint32_t>(ground));
      out += ";5;";
      AppendNumber(out, color);
      return;
    case ColorDepth::Indexed16:
      // Colours 0 to 7 count from 30 or 40, and 8 to 15 from 90 or 100: colour 9 as a background
      // is 40 + 61 = 101.
      AppendNumber(out, static_cast<std::uint32_t>(ground - 8) + (color < 8 ? color : 60 + color - 8));
      return;
  }
}

}  // namespace platform
