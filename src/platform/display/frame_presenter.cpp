// Frames in the default palette, the only one the platform shows.
#include "platform/display/frame_presenter.h"

#include "platform/raster/palette.h"

namespace platform {

void FramePresenter::Start() {
  changes_.Forget();
  PresentIfDrawn();
}

void FramePresenter::PresentIfDrawn() {
  if (!Drawn()) return;
  frontEnd_.Present(changes_.Take(screen_, DefaultPalette(), drawings_));
}

}  // namespace platform
