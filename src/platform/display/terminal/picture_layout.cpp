// Cells are rarely square: the cell's pixel size, when the terminal gives it, sets the aspect;
// otherwise cells are taken to be twice as tall as wide, as nearly every terminal font is.
#include "platform/display/terminal/picture_layout.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr int FallbackColumns = 80, FallbackRows = 24;
constexpr int FallbackCellWidth = 8, FallbackCellHeight = 16;
constexpr double PictureAspect = 4.0 / 3.0;

}  // namespace

PictureLayout FitPicture(TerminalSize size, bool spareLastRow) {
  if (size.columns <= 0 || size.rows <= 0) {
    size.columns = FallbackColumns;
    size.rows = FallbackRows;
    size.pixelWidth = size.pixelHeight = 0;
  }
  PictureLayout layout;
  if (size.pixelWidth >= size.columns && size.pixelHeight >= size.rows) {
    layout.cellWidth = size.pixelWidth / size.columns;
    layout.cellHeight = size.pixelHeight / size.rows;
  } else {
    layout.cellWidth = FallbackCellWidth;
    layout.cellHeight = FallbackCellHeight;
  }
  const int usableRows = spareLastRow && size.rows > 1 ? size.rows - 1 : size.rows;
  const double areaWidth = static_cast<double>(size.columns) * layout.cellWidth;
  const double areaHeight = static_cast<double>(usableRows) * layout.cellHeight;
  const double pictureWidth = std::min(areaWidth, areaHeight * PictureAspect);
  const double pictureHeight = pictureWidth / PictureAspect;
  layout.columns = std::clamp(static_cast<int>(std::lround(pictureWidth / layout.cellWidth)), 1, size.columns);
  layout.rows = std::clamp(static_cast<int>(std::lround(pictureHeight / layout.cellHeight)), 1, usableRows);
  layout.column = (size.columns - layout.columns) / 2;
  layout.row = (usableRows - layout.rows) / 2;
  return layout;
}

}  // namespace platform
