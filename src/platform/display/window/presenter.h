// One way of putting frames into the window: the GPU renderer's, or the window surface's.
#pragma once

#include <string_view>

#include "platform/raster/palette.h"
#include "platform/raster/surface.h"

namespace platform {

class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual std::string_view Name() const = 0;  // As DROMB_RENDERER names the path.
  // Shows a frame, sending on only what changed since the last one; nothing when nothing did.
  virtual void Show(const Surface& screen, const Palette& palette) = 0;
  virtual void Redraw() = 0;  // The window was resized or uncovered: show the last frame again, whole.
};

}  // namespace platform
