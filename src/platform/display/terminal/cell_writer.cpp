// Cursor moves and colour sequences, each only where the terminal's state must change.
#include "platform/display/terminal/cell_writer.h"

#include "platform/display/terminal/picture_writer.h"
#include "platform/display/terminal/terminal_colors.h"

namespace platform {

void CellWriter::Write(int row, int column, std::uint32_t foreground, bool inked, std::uint32_t background,
                       std::string_view glyph) {
  if (row == cursorRow_ && cursorColumn_ >= 0 && cursorColumn_ < column) {
    // Forward on the same row: shorter than a move to the row and column.
    out_ += "\x1b[";
    if (column - cursorColumn_ > 1) out_ += std::to_string(column - cursorColumn_);
    out_ += 'C';
  } else if (row != cursorRow_ || cursorColumn_ != column) {
    AppendCursorTo(out_, layout_.row + row, layout_.column + column);
  }
  const bool setForeground = inked && foreground_ != foreground;
  const bool setBackground = background_ != background;
  if (setForeground || setBackground) {
    out_ += "\x1b[";
    if (setForeground) {
      AppendColor(out_, depth_, 38, foreground);
      foreground_ = foreground;
    }
    if (setBackground) {
      if (setForeground) out_ += ';';
      AppendColor(out_, depth_, 48, background);
      background_ = background;
    }
    out_ += 'm';
  }
  out_ += glyph;
  cursorRow_ = row;
  cursorColumn_ = column + 1;
}

}  // namespace platform
