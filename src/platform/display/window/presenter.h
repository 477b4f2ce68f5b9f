// One way of putting frames into the window: the GPU renderer's, or the window surface's.
#pragma once

#include <string_view>

#include "platform/display/frame.h"

namespace platform {

class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual std::string_view Name() const = 0;  // As DROMB_RENDERER names the path.
  // Shows a frame, sending on only what it redraws; nothing when nothing changed. The frame's
  // screen and palette stay readable for Redraw until the next Show.
  virtual void Show(const Frame& frame) = 0;
  virtual void Redraw() = 0;  // The window was resized or uncovered: show the last frame again, whole.
};

}  // namespace platform
