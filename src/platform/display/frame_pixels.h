// The present path: a frame of palette indices turned into the 32-bit pixels a front end shows.
#pragma once

#include <cstdint>
#include <span>

#include "platform/raster/palette.h"
#include "platform/raster/surface.h"

namespace platform {

// 0x00RRGGBB, the layout of SDL's XRGB8888 and of a little-endian BGRA byte buffer.
constexpr std::uint32_t PackXrgb(Rgb c) {
  return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
}

// Writes ScreenWidth * ScreenHeight pixels, row by row, to `out`, the fastest way this processor has.
void ExpandFrame(const Surface& screen, const Palette& palette, std::span<std::uint32_t> out);

// The ways of doing it. The byte shuffles look the palette up for 64 pixels at a time and need
// x86-64's 512-bit byte permutations; the portable way runs everywhere.
enum class ExpansionPath { Portable, ByteShuffles };

bool PathAvailable(ExpansionPath path);  // Does this build and this processor have it?
void ExpandFrameBy(ExpansionPath path, const Surface& screen, const Palette& palette, std::span<std::uint32_t> out);

}  // namespace platform
