// Sixel images straight from palette indices: the palette's colours are the colour registers,
// so nothing is re-quantised and every colour is exact to the protocol's 1 % steps.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/raster/palette.h"

namespace platform {

class SixelEncoder {
 public:
  // Appends one sixel image of `width` x `height` indices, row by row, to `out`. Its background
  // is transparent: pixels of the index `transparent` (0 to 255; -1 for none) are left unset
  // and keep what the terminal showed there.
  void Encode(const std::uint8_t* pixels, int width, int height, const Palette& palette, std::string& out,
              int transparent = -1);

 private:
  // One colour's pending run of equal sixels in the current band, and its bytes so far.
  struct ColorBand {
    int band = -1;     // The band this state belongs to; older state is stale.
    int emitted = 0;   // The column up to which the bytes reach.
    int start = 0;     // The pending run: [start, end) of sixel `mask`.
    int end = 0;
    std::uint8_t mask = 0;
    std::string bytes;
  };

  void Touch(int color, std::uint8_t mask, int x, int count, int band);
  void Flush(ColorBand& state);

  std::array<ColorBand, 256> colors_;
  std::array<bool, 256> used_{};   // Colours the image draws with: the registers to define.
  std::array<int, 256> bandOrder_{};  // Colours of the current band, in order of first use.
  int bandColors_ = 0;
  std::string body_;
};

}  // namespace platform
