// When the terminal output may start its next frame: a policy apart from the writing, so that how
// frames are paced can change without touching how they are sent.
#pragma once

#include <chrono>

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
  virtual void FrameStarted(WallClock::time_point now) = 0;  // A frame's bytes began to go out.
  virtual void FrameWritten(WallClock::time_point) {}  // The terminal took the frame's last byte.
  // The terminal said that it has drawn everything written before it was asked.
  virtual void TerminalDrew(WallClock::time_point) {}
};

// Frames at most once a period, each as soon as the one before is written and the period is over.
class FixedFrameRate final : public FrameCadence {
 public:
  explicit FixedFrameRate(WallClock::duration period) : period_(period) {}
  WallClock::time_point NextFrameAt() const override { return lastStart_ + period_; }
  void FrameStarted(WallClock::time_point now) override { lastStart_ = now; }

 private:
  WallClock::duration period_;
  WallClock::time_point lastStart_{};
};

// The terminal's frames: at most 30 a second.
inline constexpr auto TerminalFramePeriod = std::chrono::microseconds(33'334);

}  // namespace platform
