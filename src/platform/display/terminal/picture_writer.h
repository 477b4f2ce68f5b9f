// One way of drawing frames on the terminal, one writer per output mode; it remembers what the
// terminal shows, so each frame costs only what changed.
#pragma once

#include <memory>
#include <string>

#include "platform/display/terminal/kitty_frame_file.h"
#include "platform/display/terminal/output_mode.h"
#include "platform/display/terminal/picture_layout.h"
#include "platform/raster/changed_area.h"
#include "platform/raster/palette.h"
#include "platform/raster/surface.h"

namespace platform {

class PictureWriter {
 public:
  virtual ~PictureWriter() = default;
  // Where the picture goes from now on; the terminal is taken to show nothing of it.
  virtual void SetLayout(const PictureLayout& layout) = 0;
  // Appends the bytes that turn the last frame written into `screen`, of which `changed` differs
  // (the whole screen for the first frame after SetLayout). Each call is one frame, nothing sent
  // or not, which the terminal may be asked about after it.
  virtual void Write(const Surface& screen, const Palette& palette, const ScreenBox& changed, std::string& out) = 0;
  // The terminal has drawn the oldest frame written that it had not yet drawn, and with it taken in
  // everything that frame named.
  virtual void FrameDrawn() {}
  // What removes the picture from the terminal's memory at the end.
  virtual std::string ClosingBytes() const { return {}; }
};

// The writer of `mode`; `environment` (NAME=value, null-terminated, like environ) picks the
// terminal's own sequences. A `kittyFile` that kitty said it reads carries kitty's frames.
std::unique_ptr<PictureWriter> MakePictureWriter(OutputMode mode, char** environment,
                                                 std::unique_ptr<KittyFrameFile> kittyFile = nullptr);

// Where `mode` puts the picture on a terminal of `size`: images in whole pixels, within the
// largest image the terminal takes (0: no limit); character art in cells; neither larger than
// picture_layout.h allows, whatever size the terminal claims.
PictureLayout FitPictureLayout(OutputMode mode, const TerminalSize& size, int maxImageWidth = 0,
                               int maxImageHeight = 0);

void AppendCursorTo(std::string& out, int row, int column);  // From 0.

}  // namespace platform
