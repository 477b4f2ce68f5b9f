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

// 0xFFBBGGRR: the bytes R G B A in a little-endian word, as a canvas's ImageData holds them.
constexpr std::uint32_t PackRgba(Rgb c) {
  return 0xFF000000u | (std::uint32_t{c.b} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.r};
}

// How each 32-bit pixel is laid out: PackXrgb's or PackRgba's.
enum class PixelOrder { Xrgb, Rgba };

// Writes ScreenWidth * ScreenHeight pixels, row by row, to `out`, the fastest way this processor has.
void ExpandFrame(const Surface& screen, const Palette& palette, std::span<std::uint32_t> out,
                 PixelOrder order = PixelOrder::Xrgb);

// The ways of doing it, in PackXrgb's order. The byte shuffles look the palette up for 64 pixels at
// a time and need x86-64's 512-bit byte permutations; the portable way runs everywhere, and is the
// one that also gives PackRgba's order.
enum class ExpansionPath { Portable, ByteShuffles };

bool PathAvailable(ExpansionPath path);  // Does this build and this processor have it?
void ExpandFrameBy(ExpansionPath path, const Surface& screen, const Palette& palette, std::span<std::uint32_t> out);

}  // namespace platform
