// When the terminal output may start its next frame, paced by the terminal's own answers: each
// frame ends with a query that the terminal answers only once it has drawn everything before it,
// so the answers tell what the link and the terminal really carry, where writes that never block
// see only the local pty. Pure: the caller passes the time.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

#include "platform/display/front_end.h"
#include "platform/display/terminal/frame_cadence.h"
#include "platform/display/terminal/probe_reply_parser.h"

namespace platform {

class AnswerPacing final : public FrameCadence {
 public:
  static constexpr auto MinimumPeriod = std::chrono::microseconds(16'667);  // At most 60 frames a second.
  static constexpr int MostUnanswered = 2;
  // A second frame may follow the first unanswered only when the link carries the first within this.
  static constexpr auto SecondFrameWithin = std::chrono::milliseconds(100);
  // An answer this late is taken as lost, so that a terminal that stops answering slows the
  // frames to one in this time instead of stopping them for good.
  static constexpr auto AnswerLostAfter = std::chrono::seconds(2);
  // A frame may cost what the link carries in this.
  static constexpr auto FrameTime = std::chrono::milliseconds(50);

  // The earliest time the next frame may start; it may be in the past.
  WallClock::time_point NextFrameAt() const override;
  // A frame of `bytes` (its query included) began to go out.
  void FrameStarted(WallClock::time_point now, std::size_t bytes) override;
  // The terminal answered the query after the oldest unanswered frame: it has drawn that frame.
  void TerminalDrew(WallClock::time_point now) override;
  std::string_view FrameEnd() const override { return DeviceAttributesQuery; }
  double FrameBudget() const override;  // What the link carries in FrameTime.

  int Unanswered() const { return static_cast<int>(unanswered_.size()); }
  // Bytes a second that frames took from their start (or the answer before) to their answer, the
  // round trip included: what the link carries for us. 0 before the first large frame.
  double BytesPerSecond() const { return bytesPerSecond_; }
  // The last frame's time from its start to its answer.
  WallClock::duration LastRoundTrip() const { return lastRoundTrip_; }

 private:
  struct Frame {
    WallClock::time_point start;
    std::size_t bytes;
  };

  std::deque<Frame> unanswered_;  // Oldest first: answers come in order.
  int lost_ = 0;                  // Frames given up on whose answers may still come.
  bool stalled_ = false;          // Answers were given up on and none has come since.
  WallClock::time_point lastStart_{};
  WallClock::time_point lastAnswer_{};
  double bytesPerSecond_ = 0;
  WallClock::duration lastRoundTrip_{};
};

}  // namespace platform
