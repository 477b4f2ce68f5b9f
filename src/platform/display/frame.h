// A finished frame as the platform hands it to a front end: the screen, its palette and what
// changed since the frame before.
#pragma once

#include "platform/raster/changed_area.h"
#include "platform/raster/palette.h"
#include "platform/raster/surface.h"

namespace platform {

struct Frame {
  // The platform's own copy of the frame: it stays exactly as it is until the next frame is
  // handed on, so a front end that shows it later (a slow terminal, a window uncovered) reads it
  // here and keeps no copy of its own. The same holds for the palette.
  const Surface& screen;
  const Palette& palette;
  // The pixels that differ from the frame handed on before: the whole screen for the first frame,
  // empty when the program drew but left the screen as it was.
  ScreenBox changed;
  // The palette differs from the frame before's (true for the first frame): every pixel may look
  // different, whatever `changed` says.
  bool paletteChanged = false;

  // What must be drawn again to show this frame over the one before.
  ScreenBox Redrawn() const { return paletteChanged ? WholeScreen : changed; }
};

}  // namespace platform
