// At most two frames are out unanswered, and the second only when the link is known to carry the
// first quickly: on a slow link a key's frame then waits behind one frame at most, not behind
// seconds of frames in sshd's and TCP's buffers. The rate is measured from large frames alone,
// over the time the link was busy with each (from its start, or from the answer before if that
// came later); small frames would measure the round trip instead.
#include "platform/display/terminal/answer_pacing.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::size_t MeasuredFrameBytes = 4096;  // Frames this large say how fast the link is.
constexpr double NewSampleWeight = 0.3;

}  // namespace

WallClock::time_point AnswerPacing::NextFrameAt() const {
  const WallClock::time_point earliest = lastStart_ + MinimumPeriod;
  if (unanswered_.empty()) return earliest;
  const WallClock::time_point givenUp = unanswered_.front().start + AnswerLostAfter;
  if (stalled_ || unanswered_.size() >= MostUnanswered) return std::max(earliest, givenUp);
  // One frame out: a second may follow while the rate is unknown, or where the link carries the
  // first in a moment; otherwise the first's answer is awaited.
  const double seconds = std::chrono::duration<double>(SecondFrameWithin).count();
  if (bytesPerSecond_ <= 0 || static_cast<double>(unanswered_.front().bytes) <= bytesPerSecond_ * seconds) {
    return earliest;
  }
  return std::max(earliest, givenUp);
}

double AnswerPacing::FrameBudget() const {
  return bytesPerSecond_ * std::chrono::duration<double>(FrameTime).count();
}

void AnswerPacing::FrameStarted(WallClock::time_point now, std::size_t bytes) {
  // Once one answer is overdue, every frame still out is given up on, and one frame at a time
  // goes out until the terminal answers again.
  if (!unanswered_.empty() && unanswered_.front().start + AnswerLostAfter <= now) {
    lost_ += static_cast<int>(unanswered_.size());
    unanswered_.clear();
    stalled_ = true;
  }
  unanswered_.push_back({now, bytes});
  lastStart_ = now;
}

void AnswerPacing::TerminalDrew(WallClock::time_point now) {
  stalled_ = false;
  if (lost_ > 0) {
    // The late answer of a frame given up on.
    --lost_;
    lastAnswer_ = now;
    return;
  }
  if (unanswered_.empty()) return;  // An answer to no frame of ours: the probe's, late.
  const Frame frame = unanswered_.front();
  unanswered_.pop_front();
  lastRoundTrip_ = now - frame.start;
  const WallClock::time_point busyFrom = std::max(frame.start, lastAnswer_);
  lastAnswer_ = now;
  if (frame.bytes < MeasuredFrameBytes || now <= busyFrom) return;
  const double sample = static_cast<double>(frame.bytes) / std::chrono::duration<double>(now - busyFrom).count();
  bytesPerSecond_ = bytesPerSecond_ <= 0 ? sample : (1 - NewSampleWeight) * bytesPerSecond_ + NewSampleWeight * sample;
}

}  // namespace platform
