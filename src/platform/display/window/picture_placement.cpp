// Placement by arithmetic alone: the 4:3 fit, centring, and how far a whole-factor upscale goes.
#include "platform/display/window/picture_placement.h"

#include <algorithm>

#include "platform/raster/surface.h"

namespace platform {
namespace {

constexpr int MaxUpscale = 8;  // Beyond this the intermediate texture grows past what GPUs take.

// The largest 4:3 rectangle inside width x height.
void Fit(int width, int height, int& outWidth, int& outHeight) {
  if (static_cast<long>(width) * ScreenHeight > static_cast<long>(height) * ScreenWidth) {
    outHeight = height;
    outWidth = static_cast<int>(static_cast<long>(height) * ScreenWidth / ScreenHeight);
  } else {
    outWidth = width;
    outHeight = static_cast<int>(static_cast<long>(width) * ScreenHeight / ScreenWidth);
  }
}

}  // namespace

PicturePlacement PlacePicture(int drawableWidth, int drawableHeight, ScaleChoice scale) {
  PicturePlacement placement;
  const int wholeFactor = std::min(drawableWidth / ScreenWidth, drawableHeight / ScreenHeight);
  if (scale == ScaleChoice::Integer && wholeFactor >= 1) {
    placement.width = ScreenWidth * wholeFactor;
    placement.height = ScreenHeight * wholeFactor;
  } else {
    Fit(drawableWidth, drawableHeight, placement.width, placement.height);
  }
  if (scale == ScaleChoice::Sharp) placement = SharpPlacement(placement.width, placement.height);
  placement.x = (drawableWidth - placement.width) / 2;
  placement.y = (drawableHeight - placement.height) / 2;
  return placement;
}

PicturePlacement SharpPlacement(int width, int height) {
  PicturePlacement placement;
  placement.width = width;
  placement.height = height;
  const bool exactMultiple = width % ScreenWidth == 0 && height == width / 4 * 3;
  if (!exactMultiple) {
    const int needed = (width + ScreenWidth - 1) / ScreenWidth;
    placement.upscale = std::clamp(needed, 1, MaxUpscale);
    placement.smooth = true;
  }
  return placement;
}

void InitialWindowSize(int desktopWidth, int desktopHeight, int& width, int& height) {
  // "Comfortably": leave a tenth of the desktop for panels and window borders.
  const int roomWidth = desktopWidth * 9 / 10;
  const int roomHeight = desktopHeight * 9 / 10;
  const int factor = std::min(roomWidth / ScreenWidth, roomHeight / ScreenHeight);
  if (factor >= 1) {
    width = ScreenWidth * factor;
    height = ScreenHeight * factor;
    return;
  }
  Fit(std::max(roomWidth, 320), std::max(roomHeight, 240), width, height);
}

}  // namespace platform
