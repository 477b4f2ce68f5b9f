// One writer per output mode; images are laid out in whole pixels, character art in cells.
#include "platform/display/terminal/picture_writer.h"

#include <unistd.h>  // Required for: getpid()

#include "platform/display/terminal/half_block_art.h"
#include "platform/display/terminal/iterm_picture.h"
#include "platform/display/terminal/kitty_picture.h"
#include "platform/display/terminal/sixel_picture.h"
#include "platform/display/terminal/symbol_art.h"

namespace platform {

std::unique_ptr<PictureWriter> MakePictureWriter(OutputMode mode, char** environment,
                                                 std::unique_ptr<KittyFrameFile> kittyFile) {
  switch (mode.picture) {
    // The process id keeps the image apart from those of other programs in the same window.
    case PictureKind::Kitty:
      return std::make_unique<KittyPicture>(static_cast<unsigned>(getpid()) % 0x7FFFFFFFu + 1, std::move(kittyFile));
    case PictureKind::Sixel: return std::make_unique<SixelPicture>(mode.sixelOverlays);
    case PictureKind::Iterm: return std::make_unique<ItermPicture>();
    case PictureKind::Symbols: return std::make_unique<SymbolArt>(mode.colors);
    case PictureKind::HalfBlocks: break;
  }
  return std::make_unique<HalfBlockArt>(mode.colors, Utf8Locale(environment));
}

// Sixel draws in bands of six rows, and Konsole takes an image to be as tall as its bands, not as
// its raster size: an image that so reaches into the bottom row scrolls the whole screen up a row,
// and every image after it lands a row too low. Five spare pixels below the picture keep any image
// of it, rounded up, within the picture's cells.
namespace {
constexpr int SixelBandSlack = 5;
}  // namespace

PictureLayout FitPictureLayout(OutputMode mode, const TerminalSize& size, int maxImageWidth, int maxImageHeight) {
  if (IsImageProtocol(mode.picture)) {
    return FitImage(size, maxImageWidth, maxImageHeight, mode.picture == PictureKind::Sixel ? SixelBandSlack : 0);
  }
  if (mode.picture == PictureKind::Symbols) return FitPicture(size, true, MaxSymbolColumns, MaxSymbolRows);
  return FitPicture(size, true, MaxHalfBlockColumns, MaxHalfBlockRows);
}

void AppendCursorTo(std::string& out, int row, int column) {
  out += "\x1b[";
  out += std::to_string(row + 1);
  out += ';';
  out += std::to_string(column + 1);
  out += 'H';
}

}  // namespace platform
