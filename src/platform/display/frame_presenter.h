// Hands the screen to the display as frames, with what changed, and shows the platform's status.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/display/display.h"
#include "platform/display/frame_changes.h"
#include "platform/raster/surface.h"

namespace platform {

// The one caller of Display::Present. The pacer decides when a frame is due; the presenter finds
// what it changed, once, for every front end.
class FramePresenter {
 public:
  // `drawings` is the platform's count of drawing operations on `screen`; both outlive the presenter.
  FramePresenter(Display& display, const Surface& screen, const std::uint64_t& drawings)
      : display_(display), screen_(screen), drawings_(drawings) {}

  // Graphics mode opened on the display: the screen goes to it whole.
  void Start();
  bool Drawn() const { return changes_.DrawnSince(drawings_); }  // Drawn on since the last frame?
  void PresentIfDrawn();  // Hands the screen on as the next frame, if it was drawn on since the last.

  // What the platform wants the user to see beside the picture ("speed 2x", "paused").
  void ShowStatus(std::string_view status) { display_.ShowStatus(status); }

 private:
  Display& display_;
  const Surface& screen_;
  const std::uint64_t& drawings_;
  FrameChanges changes_;
};

}  // namespace platform
