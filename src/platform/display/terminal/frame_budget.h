// How much of a changed box one frame sends, so that a frame costs no more than the link carries
// in a moment: on a slow link a frame of many changes (the pixel fade over the whole screen) goes
// out as bands of whole rows, a band a frame, in turn from top to bottom, instead of as one frame
// that keeps a key waiting for seconds. Pure.
#pragma once

#include <chrono>
#include <cstddef>

#include "platform/raster/changed_area.h"

namespace platform {

class FrameBudget {
 public:
  static constexpr auto Time = std::chrono::milliseconds(80);  // What one frame may cost of the link.
  static constexpr int MinimumRows = 24;                        // A band is never thinner.

  // The part of `changed` to send now, given the bytes the link carries in Time (0: not known):
  // all of it where the rows it covers are estimated to fit, else a band of its rows starting
  // where the last band ended (or at its top).
  ScreenBox Choose(const ScreenBox& changed, double budgetBytes) const;
  // `band` went out in `bytes`: the cost of a row is estimated again, and the next band follows it.
  void Sent(const ScreenBox& band, std::size_t bytes);

 private:
  double bytesPerRow_ = 0;
  int nextRow_ = 0;
};

}  // namespace platform
