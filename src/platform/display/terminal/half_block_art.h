// Character art of our own: each cell an upper half block, its two halves the box-averaged
// colours of the screen above and below, in true colour, the 240 colours or the 16. A terminal
// that takes no UTF-8 gets one colour per cell instead, as spaces on a coloured background.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/terminal/output_mode.h"
#include "platform/display/terminal/picture_writer.h"

namespace platform {

class HalfBlockArt final : public PictureWriter {
 public:
  HalfBlockArt(ColorDepth colors, bool halfBlocks = true) : colors_(colors), halfBlocks_(halfBlocks) {}

  void SetLayout(const PictureLayout& layout) override;
  void Write(const Surface& screen, const Palette& palette, const ScreenBox& changed, std::string& out) override;

 private:
  struct Cell {
    std::uint32_t top = 0, bottom = 0;  // 0xRRGGBB in true colour, else a terminal colour number.
    friend bool operator==(const Cell&, const Cell&) = default;
  };

  std::uint32_t ColorOf(const Surface& screen, const Palette& palette, int x0, int x1, int y0, int y1) const;

  ColorDepth colors_;
  bool halfBlocks_;  // The half block can be sent (UTF-8); else each cell is one colour.
  PictureLayout layout_;
  std::vector<int> columnEdges_;  // Cell column c covers screen columns [edges[c], edges[c + 1]).
  std::vector<int> halfEdges_;    // Half row h covers screen rows [edges[h], edges[h + 1]).
  std::vector<Cell> shown_;       // What each cell shows on the terminal.
  std::vector<bool> known_;       // False until a cell was written after the layout.
};

}  // namespace platform
