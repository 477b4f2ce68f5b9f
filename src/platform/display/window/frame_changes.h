// What changed on the screen since the last frame a front end showed.
#pragma once

#include "platform/raster/changed_area.h"
#include "platform/raster/surface.h"

namespace platform {

class FrameChanges {
 public:
  // The box that differs from the last frame taken (the whole screen after Forget), and
  // remembers `screen` as shown.
  ScreenBox Take(const Surface& screen);
  void Forget() { known_ = false; }  // The output lost what it showed: the next frame is whole.
  const Surface& Shown() const { return shown_; }  // The last frame taken.

 private:
  Surface shown_;
  bool known_ = false;
};

}  // namespace platform
