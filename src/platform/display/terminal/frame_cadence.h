// When the terminal output may start its next frame: a policy apart from the writing, so that how
// frames are paced can change without touching how they are sent.
#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

#include "platform/display/front_end.h"

namespace platform {

// Asked by the terminal output before it starts a frame, which it does only once the frame before
// has been written whole; told what happened since.
class FrameCadence {
 public:
  virtual ~FrameCadence() = default;
  // The earliest wall time at which the next frame may start; WallClock::time_point::max() while
  // the cadence waits for word from the terminal.
  virtual WallClock::time_point NextFrameAt() const = 0;
  virtual void FrameStarted(WallClock::time_point now, std::size_t bytes) = 0;  // A frame of `bytes` began to go out.
  virtual void FrameWritten(WallClock::time_point) {}  // The terminal took the frame's last byte.
  // The terminal said that it has drawn everything written before it was asked.
  virtual void TerminalDrew(WallClock::time_point) {}
  // Bytes that end every frame: a query whose answer says that the frame is drawn.
  virtual std::string_view FrameEnd() const { return {}; }
  // What one frame may cost, in bytes, to leave the link soon; 0 while that is not known.
  virtual double FrameBudget() const { return 0; }
};

// Frames at most once a period, each as soon as the one before is written and the period is over.
class FixedFrameRate final : public FrameCadence {
 public:
  explicit FixedFrameRate(WallClock::duration period) : period_(period) {}
  WallClock::time_point NextFrameAt() const override { return lastStart_ + period_; }
  void FrameStarted(WallClock::time_point now, std::size_t) override { lastStart_ = now; }

 private:
  WallClock::duration period_;
  WallClock::time_point lastStart_{};
};

// The frames of a terminal that does not answer: at most 30 a second.
inline constexpr auto TerminalFramePeriod = std::chrono::microseconds(33'334);

}  // namespace platform
