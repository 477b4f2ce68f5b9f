// Where the 4:3 picture goes on a terminal of a given size: pure arithmetic, no I/O.
#pragma once

namespace platform {

// What the terminal reports about its size; the pixel size is 0 when it does not know it.
struct TerminalSize {
  int columns = 0;
  int rows = 0;
  int pixelWidth = 0;
  int pixelHeight = 0;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// The block of cells the picture covers, and the pixel size of one cell.
struct PictureLayout {
  int column = 0;  // Leftmost cell, from 0.
  int row = 0;     // Top cell, from 0.
  int columns = 1;
  int rows = 1;
  int cellWidth = 8;  // Pixels.
  int cellHeight = 16;
  int pixelWidth = 0;  // An image's exact size on the terminal; 0 for character art.
  int pixelHeight = 0;
  friend bool operator==(const PictureLayout&, const PictureLayout&) = default;
};

// The largest picture worth what it costs, whatever size the terminal claims (up to 65535 cells
// and pixels each way): an image at four times the screen's size, half blocks with a half cell for
// every pixel of the screen, chafa's symbols at 240x90 cells, where each of them already stands
// for fewer pixels than chafa's 8x8 symbols can show. A larger one repeats pixels, and costs
// memory and time in proportion (a 65535x65535-pixel image is 3 GB; 3000x3000 symbol cells took
// 17 s a frame) while the keys wait.
inline constexpr int MaxImageWidth = 3200, MaxImageHeight = 2400;
inline constexpr int MaxHalfBlockColumns = 800, MaxHalfBlockRows = 300;
inline constexpr int MaxSymbolColumns = 240, MaxSymbolRows = 90;

// The largest 4:3 block of cells that fits, within `maxColumns` x `maxRows` (0: no bound), centred.
// `spareLastRow` keeps the bottom row free, for image protocols that move the cursor below the
// image and would otherwise scroll.
PictureLayout FitPicture(TerminalSize size, bool spareLastRow, int maxColumns = 0, int maxRows = 0);

// The largest 4:3 image, in whole pixels, that fits both the cells above the bottom row and the
// terminal's largest image (`maxWidth` x `maxHeight`, 0 when it has none), and MaxImageWidth x
// MaxImageHeight; its cells centred. `slack` pixels below it are kept within its cells, for
// terminals that round an image's height up.
PictureLayout FitImage(TerminalSize size, int maxWidth, int maxHeight, int slack = 0);

}  // namespace platform
