// Compares with a copy of the last frame shown and copies back only the rows that changed.
#include "platform/display/window/frame_changes.h"

#include <cstring>  // Required for: std::memcpy()

namespace platform {

ScreenBox FrameChanges::Take(const Surface& screen) {
  const ScreenBox box = known_ ? ChangedArea(shown_, screen) : WholeScreen;
  for (int y = box.top; y < box.top + box.height; ++y) {
    std::memcpy(shown_.Row(y) + box.left, screen.Row(y) + box.left, static_cast<std::size_t>(box.width));
  }
  known_ = true;
  return box;
}

}  // namespace platform
