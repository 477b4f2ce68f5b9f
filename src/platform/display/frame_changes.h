// The platform's record of the last frame it handed on, from which the next frame's changed box is
// found: once per frame, for whoever takes the frames.
#pragma once

#include <cstdint>

#include "platform/display/frame.h"
#include "platform/raster/changed_area.h"
#include "platform/raster/palette.h"
#include "platform/raster/surface.h"

namespace platform {

// `drawings` below is the platform's count of drawing operations on the screen (MarkDrawn): the
// frames are taken at their own pace, and a count that moved says the screen may have changed.
class FrameChanges {
 public:
  // Was the screen drawn on since the last frame taken? Always true after Forget.
  bool DrawnSince(std::uint64_t drawings) const { return !known_ || drawings != takenAt_; }

  // The box of `screen` that differs from the last frame taken: the whole screen after Forget.
  ScreenBox Compare(const Surface& screen) const;

  // Takes `screen` as the next frame, of which `changed` (from Compare) differs from the last:
  // keeps a copy of it, to which the returned frame refers and which stays unchanged until the
  // next Take.
  Frame Take(const Surface& screen, const Palette& palette, const ScreenBox& changed, std::uint64_t drawings);
  Frame Take(const Surface& screen, const Palette& palette, std::uint64_t drawings) {
    return Take(screen, palette, Compare(screen), drawings);
  }

  // The frames start afresh (a front end opened): the next one is whole, its palette new.
  void Forget() { known_ = false; }
  const Surface& Last() const { return kept_; }  // The last frame taken.

 private:
  Surface kept_;
  Palette palette_{};
  bool known_ = false;
  std::uint64_t takenAt_ = 0;
};

}  // namespace platform
