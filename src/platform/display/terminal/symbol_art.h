// Character art of block and border symbols: each cell the symbol and the two colours that draw
// its part of the screen best, in true colour, the 240 colours or the 16.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/terminal/output_mode.h"
#include "platform/display/terminal/picture_writer.h"
#include "platform/display/terminal/symbol_matcher.h"

namespace platform {

class SymbolArt final : public PictureWriter {
 public:
  explicit SymbolArt(ColorDepth colors);

  void SetLayout(const PictureLayout& layout) override;
  void Write(const Surface& screen, const Palette& palette, const ScreenBox& changed, std::string& out) override;

 private:
  // Along one axis, each of a cell's eight pixels averages these screen pixels: from `first`
  // (relative to the cell's edge), `weights` of them, each weighted by how much of it the pixel
  // covers, in eighths of a screen pixel.
  struct Taps {
    int first = 0;
    std::vector<int> weights;
  };
  struct Axis {
    std::vector<int> edges;  // Cell i covers screen pixels [edges[i], edges[i] + sizes[i]).
    std::vector<int> sizes;
    std::vector<int> firstOf, lastOf;  // The cells that cover each screen pixel, first to last.
    std::vector<std::vector<Taps>> taps;  // Per cell: the eight pixels' taps.
  };
  struct Cell {
    std::uint32_t symbol = 0;
    std::uint32_t foreground = 0, background = 0;  // Terminal colours; the foreground of a space is its background.
    friend bool operator==(const Cell&, const Cell&) = default;
  };

  static Axis MakeAxis(int cells, int pixels);
  void MarkChanged(const Surface& screen, const ScreenBox& changed);
  // The cell's screen pixels, box-averaged to the 8x8 pixels its symbol is chosen for.
  CellPicture CellOf(const Surface& screen, const Palette& palette, int row, int column) const;
  Cell Choose(const Surface& screen, const Palette& palette, int row, int column) const;

  ColorDepth colors_;
  PictureLayout layout_;
  Axis across_, down_;
  std::vector<std::string> glyphs_;  // Each symbol in UTF-8.
  Surface seen_;                     // The screen the cells were last chosen from...
  bool seenKnown_ = false;           // ...once a frame was written after the layout.
  std::vector<Cell> shown_;          // What each cell shows on the terminal.
  std::vector<bool> known_;          // False until a cell was written after the layout.
  std::vector<bool> changed_;        // The cells whose screen pixels changed, this frame.
};

}  // namespace platform
