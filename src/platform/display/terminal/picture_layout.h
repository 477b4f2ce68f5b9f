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

// The largest 4:3 block of cells that fits, centred. `spareLastRow` keeps the bottom row free,
// for image protocols that move the cursor below the image and would otherwise scroll.
PictureLayout FitPicture(TerminalSize size, bool spareLastRow);

// The largest 4:3 image, in whole pixels, that fits both the cells above the bottom row and the
// terminal's largest image (`maxWidth` x `maxHeight`, 0 when it has none); its cells centred.
// `slack` pixels below it are kept within its cells, for terminals that round an image's height up.
PictureLayout FitImage(TerminalSize size, int maxWidth, int maxHeight, int slack = 0);

}  // namespace platform
