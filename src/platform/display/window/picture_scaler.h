// The picture scaled to its place in our own code, for windows presented without a GPU.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/display/window/picture_placement.h"
#include "platform/display/window/scaling_kernels.h"
#include "platform/raster/changed_area.h"
#include "platform/raster/palette.h"
#include "platform/raster/surface.h"

namespace platform {

PackedColors PackColors(const Palette& palette);

// Maps every pixel of the placement's place to the screen pixels it shows: nearest-neighbour, or
// for sharp scaling a blend of two neighbours only where the whole-factor upscale would be cut
// between two screen pixels, so that blocks stay crisp and only their edges are smoothed. It
// keeps every screen row scaled across, and scales again only the pixels of a row that changed.
class PictureScaler {
 public:
  explicit PictureScaler(const PicturePlacement& placement);

  const PicturePlacement& Placement() const { return placement_; }

  // The pixels of the place (relative to its top left) that show `box` of the screen.
  ScreenBox PlaceOf(const ScreenBox& box) const;

  // Writes `part` of the place; `topLeft` is its first pixel, rows `pitch` pixels apart.
  void Draw(const Surface& screen, const PackedColors& colors, const ScreenBox& part, std::uint32_t* topLeft,
            std::ptrdiff_t pitch) {
    DrawBy(FastestScalingPath(), screen, colors, part, topLeft, pitch, false);
  }
  // As Draw, but writes only the pixels of `part` that show screen pixels changed since the last
  // Draw or Update: the place must still hold what those wrote.
  void Update(const Surface& screen, const PackedColors& colors, const ScreenBox& part, std::uint32_t* topLeft,
              std::ptrdiff_t pitch) {
    DrawBy(FastestScalingPath(), screen, colors, part, topLeft, pitch, true);
  }
  // Either of them by a given path; every path writes the same pixels.
  void DrawBy(ScalingPath path, const Surface& screen, const PackedColors& colors, const ScreenBox& part,
              std::uint32_t* topLeft, std::ptrdiff_t pitch, bool changedOnly);

  // What each column and each row of the place shows: place pixel (x, y) is the blend, by the
  // row's weight, of the blends by the column's weight along screen rows first and first + 1.
  std::span<const ScaleTap> ColumnTaps() const { return columns_; }
  std::span<const ScaleTap> RowTaps() const { return rows_; }

 private:
  using Tap = ScaleTap;
  using ChunkMask = std::uint64_t;  // A bit per chunk of place columns.
  static constexpr int Chunks = 64;

  static std::vector<Tap> AxisTaps(int screenSize, int placeSize, int upscale, bool smooth);
  static std::vector<ColumnGroup> Groups(const std::vector<Tap>& columns);
  static void Span(const std::vector<Tap>& taps, int from, int to, int& outFrom, int& outTo);
  ChunkMask ChunksOf(int from, int to) const;  // The chunks that place columns [from, to) meet.
  // Brings screen row `row`'s line up to date with the screen; returns the chunks that changed.
  ChunkMask Refresh(ScalingPath path, const Surface& screen, int row);
  void Rescale(ScalingPath path, const std::uint8_t* row, std::uint32_t* line, int from, int to);
  const std::uint32_t* LineOf(int row) const {
    return lines_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(placement_.width);
  }

  PicturePlacement placement_;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  std::vector<ColumnGroup> groups_;  // The columns eight at a time, for the vector path.
  bool identity_;                    // Column x shows screen column x.
  int chunkWidth_;                   // Place columns per chunk, a whole number of cache lines.

  // Every screen row scaled across, with the screen rows they were made from and the colours.
  std::vector<std::uint32_t> lines_;  // ScreenHeight rows of placement.width pixels.
  Surface linesFrom_;
  std::vector<bool> lineKnown_;  // Row y's line was made, from linesFrom_'s row y.
  PackedColors lineColors_{};
  std::vector<std::uint64_t> checkedIn_;  // The draw that last brought row y's line up to date...
  std::vector<ChunkMask> changed_;        // ...and the chunks of it that changed then.
  std::uint64_t draws_ = 0;
  std::vector<std::uint32_t> expanded_;  // One screen row in colours, with room past its end.
};

}  // namespace platform
