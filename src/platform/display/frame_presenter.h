// Hands the screen to the front end as frames, with what changed, and shows the platform's status.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/display/front_end.h"
#include "platform/display/frame_changes.h"
#include "platform/raster/surface.h"

namespace platform {

// The one caller of FrontEnd::Present. The pacer decides when a frame is due; the presenter finds
// what it changed, once, for every front end.
class FramePresenter {
 public:
  // `drawings` counts the platform's drawing operations on `screen`; both outlive the presenter.
  FramePresenter(FrontEnd& frontEnd, const Surface& screen, const std::uint64_t& drawings)
      : frontEnd_(frontEnd), screen_(screen), drawings_(drawings) {}

  // Graphics mode opened on the front end: the screen goes to it whole.
  void Start();
  bool Drawn() const { return changes_.DrawnSince(drawings_); }  // Drawn on since the last frame?
  void PresentIfDrawn();  // Hands the screen on as the next frame, if it was drawn on since the last.

  // What the platform wants the user to see beside the picture ("speed 2x", "paused").
  void ShowStatus(std::string_view status) { frontEnd_.ShowStatus(status); }

 private:
  FrontEnd& frontEnd_;
  const Surface& screen_;
  const std::uint64_t& drawings_;
  FrameChanges changes_;
};

}  // namespace platform
