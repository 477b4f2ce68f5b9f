// The colours character art is written in: what a terminal is given for an RGB colour at each
// colour depth, and the SGR parameters that set it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/display/terminal/output_mode.h"

namespace platform {

// 0xRRGGBB in true colour; else the number of the nearest of the 240 colours above the first 16
// (the 6x6x6 cube and the grey ramp, whose look no terminal theme changes), or of the 16.
std::uint32_t TerminalColor(ColorDepth depth, int red, int green, int blue);

// Appends the parameters that set the foreground (`ground` 38) or the background (48) to `color`,
// a TerminalColor of the same depth.
void AppendColor(std::string& out, ColorDepth depth, int ground, std::uint32_t color);

}  // namespace platform
