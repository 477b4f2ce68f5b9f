// Where the 800x600 picture goes in a window's drawable area, and how it is scaled there.
#pragma once

#include "platform/settings/settings.h"

namespace platform {

struct PicturePlacement {
  int x = 0, y = 0, width = 0, height = 0;  // The picture's place, centred, black around it.
  int upscale = 1;     // Sharp scaling: first a whole-factor nearest-neighbour upscale by this...
  bool smooth = false;  // ...then a smooth scale to the place. Otherwise one nearest-neighbour step.
};

PicturePlacement PlacePicture(int drawableWidth, int drawableHeight, ScaleChoice scale);

// The sharp rule for a picture shown at exactly width x height pixels (at 0, 0): one
// nearest-neighbour step where that is an exact multiple of the screen, else whole-factor blocks
// to the next multiple at or above it, then smoothly down to the exact size.
PicturePlacement SharpPlacement(int width, int height);

// The window's first size: the largest whole multiple of 800x600 that fits the usable desktop
// comfortably, or the largest 4:3 size that fits when not even one does.
void InitialWindowSize(int desktopWidth, int desktopHeight, int& width, int& height);

}  // namespace platform
