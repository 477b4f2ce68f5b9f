// Frames leave through one string in flight at a time, written as far as the terminal takes it.
#include "platform/display/terminal/terminal_output.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

// Turns the newest screen into terminal bytes and hands them over as the terminal accepts them.
// Present and Fit mark what needs drawing; Pump drains the bytes in flight, then lets StartFrame
// build the next frame once the cadence's time has come. Frames and the bytes between them share
// outgoing_ and sent_, so new bytes go in only after sent_ reaches the end.
constexpr std::string_view ClearScreen = "\x1b[0m\x1b[2J";
constexpr std::string_view StringTerminator = "\x1b\\";

}  // namespace

TerminalOutput::TerminalOutput(OutputMode mode, std::unique_ptr<PictureWriter> picture, TerminalWriter& writer,
                               std::unique_ptr<FrameCadence> cadence, WallClockReader now)
    : mode_(mode), picture_(std::move(picture)), writer_(writer), cadence_(std::move(cadence)), now_(now) {
  Fit({});
}

void TerminalOutput::Fit(const TerminalSize& size, int maxImageWidth, int maxImageHeight) {
  layout_ = FitPictureLayout(mode_, size, maxImageWidth, maxImageHeight);
  blank_ = true;
  // Without a frame nothing may be marked: FrameWaiting and StartFrame dereference latest_
  // whenever rows wait.
  if (latest_) waiting_.Mark(WholeScreen);
}

void TerminalOutput::Present(const Frame& frame) {
  latest_ = &frame.screen;
  latestPalette_ = &frame.palette;
  waiting_.Mark(frame.Redrawn());
  Pump();
}

void TerminalOutput::SendBetweenFrames(std::string_view bytes) {
  between_ += bytes;
  Pump();
}

void TerminalOutput::Pump() {
  Write();
  if (Writing() || !FrameWaiting()) return;
  const WallClock::time_point now = now_();
  if (now < cadence_->NextFrameAt()) return;
  StartFrame(now);
  Write();
}

std::optional<WallClock::time_point> TerminalOutput::NextFrameAt() const {
  if (Writing() || !FrameWaiting()) return std::nullopt;
  return cadence_->NextFrameAt();
}

bool TerminalOutput::FrameWaiting() const {
  if (waiting_.Empty()) return false;
  // An all-zero screen is held back but its marks stay, so the first visible frame still covers
  // them.
  return drawnOnce_ || !std::all_of(latest_->Data(), latest_->Data() + latest_->Size(), [](std::uint8_t index) {
    return index == 0;
  });
}

void TerminalOutput::TerminalDrew() {
  picture_->FrameDrawn();
  cadence_->TerminalDrew(now_());
  Pump();
}

void TerminalOutput::Close() {
  if (InFlight()) writer_.WriteAll(StringTerminator);
  writer_.WriteAll(picture_->ClosingBytes());
  outgoing_.clear();
  sent_ = 0;
  frameOutgoing_ = false;
  between_.clear();
  latest_ = nullptr;
  latestPalette_ = nullptr;
  waiting_.Clear();
}

void TerminalOutput::Write() {
  for (;;) {
    if (InFlight()) sent_ += writer_.WriteSome(std::string_view(outgoing_).substr(sent_));
    if (InFlight()) return;  // The terminal is full for now.
    if (frameOutgoing_) {
      // Cleared before between_ moves in, so the cadence hears of each written frame once.
      frameOutgoing_ = false;
      cadence_->FrameWritten(now_());
    }
    if (between_.empty()) return;
    outgoing_ = std::move(between_);
    // A moved-from string has unspecified contents; clearing it keeps the loop from sending them
    // again.
    between_.clear();
    sent_ = 0;
  }
}

void TerminalOutput::StartFrame(WallClock::time_point now) {
  ScreenBox box;
  outgoing_.clear();
  sent_ = 0;
  if (blank_) {
    outgoing_ += ClearScreen;
    picture_->SetLayout(layout_);
    box = WholeScreen;
    waiting_.Clear();
    blank_ = false;
  } else {
    // Rows left out of this band stay marked and are later drawn from whatever screen is newest
    // then.
    box = waiting_.Take(cadence_->FrameBudget());
  }
  picture_->Write(*latest_, *latestPalette_, box, outgoing_);
  // Measured before FrameEnd is added, so its bytes don't raise the row cost: 4800 bytes over 24
  // rows sample as 200 each.
  waiting_.Sent(box, outgoing_.size());
  outgoing_ += cadence_->FrameEnd();
  frameOutgoing_ = true;
  drawnOnce_ = true;
  cadence_->FrameStarted(now, outgoing_.size());
}

}  // namespace platform
