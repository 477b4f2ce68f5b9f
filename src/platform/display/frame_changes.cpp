// Compares with the copy of the last frame taken and copies back only the rows of the changed box.
#include "platform/display/frame_changes.h"

#include <cstring>

namespace platform {

ScreenBox FrameChanges::Compare(const Surface& screen) const {
  return known_ ? ChangedArea(kept_, screen) : WholeScreen;
}

Frame FrameChanges::Take(const Surface& screen, const Palette& palette, const ScreenBox& changed,
                         std::uint64_t drawings) {
  for (int y = changed.top; y < changed.top + changed.height; ++y) {
    std::memcpy(kept_.Row(y) + changed.left, screen.Row(y) + changed.left, static_cast<std::size_t>(changed.width));
  }
  const bool paletteChanged = !known_ || palette != palette_;
  palette_ = palette;
  known_ = true;
  takenAt_ = drawings;
  return {kept_, palette_, changed, paletteChanged};
}

}  // namespace platform
