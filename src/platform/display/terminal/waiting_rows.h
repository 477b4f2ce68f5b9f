// What the terminal still has to be sent, row by row, and how much of it one frame sends: all of
// it where that fits what the link carries in a moment, else a band of whole rows, a band a frame,
// taking turns from top to bottom. A frame of many changes on a slow link (the pixel fade over the
// whole screen) then costs a moment of the link, not seconds that a key would wait behind, and no
// row waits for ever behind rows that keep changing. Pure.
#pragma once

#include <array>
#include <cstddef>

#include "platform/raster/changed_area.h"
#include "platform/raster/surface.h"

namespace platform {

class WaitingRows {
 public:
  static constexpr int MinimumRows = 24;  // A band is never thinner.

  void Mark(const ScreenBox& box);  // The pixels of `box` now differ from what the terminal shows.
  void Clear();                     // The terminal is to be sent everything anew, or nothing more.
  bool Empty() const { return top_ >= bottom_; }
  ScreenBox Box() const;  // Everything waiting, as one box.
  // Takes what the next frame sends, given what it may cost (0: not known): everything waiting
  // where its rows are estimated to fit, else a band of them starting where the last band ended
  // (or at the first waiting row). The rows taken are no longer waiting.
  ScreenBox Take(double budgetBytes);
  // `box` went out in `bytes`: the cost of a row is estimated again.
  void Sent(const ScreenBox& box, std::size_t bytes);

 private:
  struct Span {
    int left = ScreenWidth, right = 0;  // Columns [left, right) wait; none where right <= left.
  };
  ScreenBox Unmark(int top, int bottom);  // Takes the rows [top, bottom): the box of what waited there.

  std::array<Span, ScreenHeight> rows_{};
  int top_ = ScreenHeight, bottom_ = 0;  // The waiting rows lie within [top_, bottom_).
  int nextRow_ = 0;
  double bytesPerRow_ = 0;
};

}  // namespace platform
