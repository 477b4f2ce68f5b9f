// The screen scaled to an image's exact size on the terminal: by the nearest pixel at 1x and
// above, by boxes that keep thin lines and letters below it; pure.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/raster/changed_area.h"
#include "platform/raster/surface.h"

namespace platform {

// A rectangle of the scaled picture, in its pixels.
struct PixelBox {
  int left = 0, top = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

class PictureScale {
 public:
  PictureScale(int width, int height);

  int Width() const { return static_cast<int>(edgeX_.size()) - 1; }
  int Height() const { return static_cast<int>(edgeY_.size()) - 1; }
  // The picture's pixels that show any pixel of `box`: the part a change of `box` redraws.
  PixelBox Covering(const ScreenBox& box) const;
  // Writes the picture's pixels of `box`, row by row, to `out` (box.width * box.height bytes).
  void Scale(const Surface& screen, const PixelBox& box, std::uint8_t* out) const;

 private:
  std::vector<int> edgeX_;  // Picture column x stands for the screen columns from edgeX_[x] to edgeX_[x + 1].
  std::vector<int> edgeY_;
};

}  // namespace platform
