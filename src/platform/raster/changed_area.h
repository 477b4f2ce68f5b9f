// The bounding box of the pixels that differ between two screens: what a frame update must carry.
#pragma once

#include "platform/raster/surface.h"

namespace platform {

struct ScreenBox {
  int left = 0;
  int top = 0;
  int width = 0;  // 0 when nothing changed.
  int height = 0;

  bool Empty() const { return width == 0 || height == 0; }
  friend bool operator==(const ScreenBox&, const ScreenBox&) = default;
};

inline constexpr ScreenBox WholeScreen = {0, 0, ScreenWidth, ScreenHeight};

ScreenBox ChangedArea(const Surface& before, const Surface& after);  // Tight box of differing pixels; empty if equal.

// The smallest box that holds both: what a skipped frame and the one after it changed together.
// An empty box adds nothing.
ScreenBox Merge(const ScreenBox& a, const ScreenBox& b);

}  // namespace platform
