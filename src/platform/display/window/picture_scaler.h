// The picture scaled to its place in our own code, for windows presented without a GPU.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/display/window/picture_placement.h"
#include "platform/raster/changed_area.h"
#include "platform/raster/palette.h"
#include "platform/raster/surface.h"

namespace platform {

using PackedColors = std::array<std::uint32_t, 256>;  // A palette as 0x00RRGGBB pixels.

PackedColors PackColors(const Palette& palette);

// Maps every pixel of the placement's place to the screen pixels it shows: nearest-neighbour, or
// for sharp scaling a blend of two neighbours only where the whole-factor upscale would be cut
// between two screen pixels, so that blocks stay crisp and only their edges are smoothed.
class PictureScaler {
 public:
  explicit PictureScaler(const PicturePlacement& placement);

  const PicturePlacement& Placement() const { return placement_; }

  // The pixels of the place (relative to its top left) that show `box` of the screen.
  ScreenBox PlaceOf(const ScreenBox& box) const;

  // Writes `part` of the place; `topLeft` is its first pixel, rows `pitch` pixels apart.
  void Draw(const Surface& screen, const PackedColors& colors, const ScreenBox& part, std::uint32_t* topLeft,
            std::ptrdiff_t pitch) const;

 private:
  // One output coordinate: the screen coordinate it shows, and the weight (0..256) of the next
  // screen coordinate blended into it.
  struct Tap {
    std::int32_t first;
    std::int32_t weight;
  };
  static std::vector<Tap> AxisTaps(int screenSize, int placeSize, int upscale, bool smooth);
  static void Span(const std::vector<Tap>& taps, int size, int from, int to, int& outFrom, int& outTo);
  void ScaleRow(const std::uint8_t* row, const PackedColors& colors, int from, int to, std::uint32_t* out) const;

  PicturePlacement placement_;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  int wholeFactor_ = 0;  // Columns are plain repeats of this factor (0: use the taps).
};

}  // namespace platform
