// Writes cells of character art into the terminal's bytes: a cursor move where a run of written
// cells starts (forward along the row where it can), and a colour sequence only where a colour
// differs from the one set last.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/display/terminal/output_mode.h"
#include "platform/display/terminal/picture_layout.h"

namespace platform {

class CellWriter {
 public:
  // Appends to `out`; the colours set on the terminal are taken as unknown.
  CellWriter(std::string& out, ColorDepth depth, const PictureLayout& layout)
      : out_(out), depth_(depth), layout_(layout) {}

  // Writes `glyph` (UTF-8) at cell (row, column) of the layout in TerminalColors; the foreground
  // only where the glyph has ink. Cells of a row are written left to right.
  void Write(int row, int column, std::uint32_t foreground, bool inked, std::uint32_t background,
             std::string_view glyph);

 private:
  std::string& out_;
  ColorDepth depth_;
  const PictureLayout& layout_;
  int cursorRow_ = -1, cursorColumn_ = -1;      // Where the cursor is in the layout; -1 not known.
  std::int64_t foreground_ = -1, background_ = -1;  // The colours set now; -1 not known.
};

}  // namespace platform
