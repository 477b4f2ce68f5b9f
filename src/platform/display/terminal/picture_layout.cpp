// Cells are rarely square: the cell's pixel size, when the terminal gives it, sets the aspect;
// otherwise cells are taken to be twice as tall as wide, as nearly every terminal font is.
#include "platform/display/terminal/picture_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/raster/surface.h"

namespace platform {
namespace {

constexpr int FallbackColumns = 80, FallbackRows = 24;
constexpr int FallbackCellWidth = 8, FallbackCellHeight = 16;
constexpr double PictureAspect = 4.0 / 3.0;

// The size with its unknowns filled in, and the pixel size of one cell.
PictureLayout Cells(TerminalSize& size) {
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
  return layout;
}

}  // namespace

PictureLayout FitPicture(TerminalSize size, bool spareLastRow, int maxColumns, int maxRows) {
  PictureLayout layout = Cells(size);
  const int usableRows = spareLastRow && size.rows > 1 ? size.rows - 1 : size.rows;
  const int areaColumns = maxColumns > 0 ? std::min(size.columns, maxColumns) : size.columns;
  const int areaRows = maxRows > 0 ? std::min(usableRows, maxRows) : usableRows;
  const double areaWidth = static_cast<double>(areaColumns) * layout.cellWidth;
  const double areaHeight = static_cast<double>(areaRows) * layout.cellHeight;
  const double pictureWidth = std::min(areaWidth, areaHeight * PictureAspect);
  const double pictureHeight = pictureWidth / PictureAspect;
  layout.columns = std::clamp(static_cast<int>(std::lround(pictureWidth / layout.cellWidth)), 1, areaColumns);
  layout.rows = std::clamp(static_cast<int>(std::lround(pictureHeight / layout.cellHeight)), 1, areaRows);
  layout.column = (size.columns - layout.columns) / 2;
  layout.row = (usableRows - layout.rows) / 2;
  return layout;
}

// Where twice the screen or more fits, the largest whole factor keeps every pixel the same size
// (the border it leaves is less than a third of the picture); below that, the largest fit is
// scaled by the nearest pixel. The width is a multiple of 4 so that the height is exactly three
// quarters of it. An image placed at a cell starts at its top left corner: it is centred to the cell.
PictureLayout FitImage(TerminalSize size, int maxWidth, int maxHeight, int slack) {
  PictureLayout layout = Cells(size);
  const int usableRows = size.rows > 1 ? size.rows - 1 : size.rows;
  int width = size.columns * layout.cellWidth;
  int height = std::max(3, usableRows * layout.cellHeight - slack);
  width = std::min(maxWidth > 0 ? std::min(width, maxWidth) : width, MaxImageWidth);
  height = std::min(maxHeight > 0 ? std::min(height, maxHeight) : height, MaxImageHeight);
  width = std::max(4, std::min(width, height * 4 / 3) / 4 * 4);
  if (width >= 2 * ScreenWidth) width = width / ScreenWidth * ScreenWidth;
  layout.pixelWidth = width;
  layout.pixelHeight = width / 4 * 3;
  layout.columns = std::min((layout.pixelWidth + layout.cellWidth - 1) / layout.cellWidth, size.columns);
  layout.rows = std::min((layout.pixelHeight + slack + layout.cellHeight - 1) / layout.cellHeight, usableRows);
  layout.column = (size.columns - layout.columns) / 2;
  layout.row = (usableRows - layout.rows) / 2;
  return layout;
}

}  // namespace platform
