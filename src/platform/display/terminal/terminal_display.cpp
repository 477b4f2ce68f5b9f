// Frames are held back to 30 a second and written only when they differ from what is shown;
// the newest waiting frame goes out at its due time from whichever call comes first.
#include "platform/display/terminal/terminal_display.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/quit_signals.h"
#include "platform/display/terminal/frame_encoder.h"
#include "platform/display/terminal/key_decoder.h"
#include "platform/display/terminal/resize_signal.h"
#include "platform/display/terminal/terminal_session.h"

namespace platform {
namespace {

constexpr auto FrameInterval = std::chrono::microseconds(33'334);  // At most 30 frames a second.
constexpr auto EscapeTimeout = std::chrono::milliseconds(50);      // A lone ESC is the Esc key.
constexpr std::string_view ClearScreen = "\x1b[0m\x1b[2J";

KeyDecoder::Family FamilyOf(char** environment) {
  for (char** entry = environment; entry && *entry; ++entry) {
    if (std::strncmp(*entry, "TERM=linux", 10) == 0) return KeyDecoder::Family::LinuxConsole;
  }
  return KeyDecoder::Family::Common;
}

bool SameFrame(const Surface& a, const Palette& aPalette, const Surface& b, const Palette& bPalette) {
  return aPalette == bPalette && std::memcmp(a.Data(), b.Data(), a.Size()) == 0;
}

timespec ToTimespec(WallClock::duration wait) {
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(wait, WallClock::duration::zero()));
  return {static_cast<time_t>(nanos.count() / 1'000'000'000), static_cast<long>(nanos.count() % 1'000'000'000)};
}

class TerminalDisplay final : public Display {
 public:
  // `environment` (like environ) tells which terminal this is.
  TerminalDisplay(TerminalMode mode, char** environment);
  ~TerminalDisplay() override { Close(); }

  std::string_view Name() const override { return "terminal"; }
  bool Open(std::string& reason) override;
  void Close() override;
  bool RealTime() const override { return true; }
  void Present(const Surface& screen, const Palette& palette) override;
  void Poll(InputSink& sink) override;
  void WaitUntil(InputSink& sink, WallClock::time_point deadline) override;

 private:
  bool Service(InputSink& sink, WallClock::time_point now);  // True when it delivered something.
  bool ReadInput(InputSink& sink, WallClock::time_point now);
  bool DeliverDecoded(InputSink& sink);  // True when it delivered something.
  void Relayout();
  void ShowIfDue(WallClock::time_point now);

  TerminalMode requested_;
  char** environment_;
  bool open_ = false;
  bool terminalGone_ = false;  // Standard input hung up: the terminal closed under us.
  std::optional<QuitSignals> quitSignals_;
  std::optional<ResizeSignal> resizeSignal_;
  TerminalSession session_;
  std::unique_ptr<FrameEncoder> encoder_;
  KeyDecoder decoder_;
  std::vector<TerminalInput> decoded_;
  WallClock::time_point lastByte_{};

  Surface pending_;  // The newest frame, not yet written.
  Palette pendingPalette_{};
  bool havePending_ = false;
  Surface shown_;  // The frame on the terminal now.
  Palette shownPalette_{};
  bool haveShown_ = false;
  bool clearFirst_ = true;  // The next frame starts by clearing the screen: first frame, resize.
  WallClock::time_point lastFrame_{};
  std::string frameBytes_;
};

}  // namespace

TerminalDisplay::TerminalDisplay(TerminalMode mode, char** environment)
    : requested_(mode), environment_(environment), decoder_(FamilyOf(environment)) {}

bool TerminalDisplay::Open(std::string& reason) {
  if (open_) return true;
  // The handlers go in first: a signal must never find the terminal raw with nobody to restore it.
  quitSignals_.emplace();
  resizeSignal_.emplace();
  if (!session_.Enter(reason)) {
    resizeSignal_.reset();
    quitSignals_.reset();
    return false;
  }
  encoder_ = std::make_unique<FrameEncoder>(ChooseOutputMode(requested_, environment_), environment_);
  decoder_ = KeyDecoder(FamilyOf(environment_));
  havePending_ = haveShown_ = false;
  terminalGone_ = false;
  resizeSignal_->Take();
  Relayout();
  open_ = true;
  return true;
}

void TerminalDisplay::Close() {
  if (!open_) return;
  open_ = false;
  WriteToTerminal(encoder_->ClosingBytes());
  session_.Leave();
  encoder_.reset();
  resizeSignal_.reset();
  quitSignals_.reset();
}

void TerminalDisplay::Present(const Surface& screen, const Palette& palette) {
  if (!open_) return;
  if (haveShown_ && !clearFirst_ && SameFrame(screen, palette, shown_, shownPalette_)) {
    havePending_ = false;  // Back to what is shown: a frame still waiting is no longer wanted.
    return;
  }
  pending_ = screen;
  pendingPalette_ = palette;
  havePending_ = true;
  ShowIfDue(WallClock::now());
}

void TerminalDisplay::Poll(InputSink& sink) {
  if (open_) Service(sink, WallClock::now());
}

void TerminalDisplay::WaitUntil(InputSink& sink, WallClock::time_point deadline) {
  if (!open_) return;
  for (;;) {
    const WallClock::time_point now = WallClock::now();
    if (Service(sink, now) || now >= deadline) return;
    WallClock::time_point wake = deadline;
    if (decoder_.Waiting()) wake = std::min(wake, lastByte_ + EscapeTimeout);
    if (havePending_) wake = std::min(wake, lastFrame_ + FrameInterval);
    pollfd watched[] = {{STDIN_FILENO, POLLIN, 0},
                        {quitSignals_->WakeDescriptor(), POLLIN, 0},
                        {resizeSignal_->WakeDescriptor(), POLLIN, 0}};
    const timespec timeout = ToTimespec(wake - now);
    if (ppoll(watched, 3, &timeout, nullptr) > 0 && (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
      terminalGone_ = true;
    }
  }
}

bool TerminalDisplay::Service(InputSink& sink, WallClock::time_point now) {
  if (quitSignals_->Pending() || terminalGone_) {
    sink.DeliverQuit();
    return true;
  }
  if (resizeSignal_->Take()) Relayout();
  bool delivered = ReadInput(sink, now);
  if (decoder_.Waiting() && now - lastByte_ >= EscapeTimeout) {
    decoder_.Expire(decoded_);
    delivered = DeliverDecoded(sink) || delivered;
  }
  ShowIfDue(now);
  return delivered;
}

bool TerminalDisplay::ReadInput(InputSink& sink, WallClock::time_point now) {
  bool delivered = false;
  char bytes[256];
  for (;;) {
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0) {
      lastByte_ = now;
      decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(count)), decoded_);
      delivered = DeliverDecoded(sink) || delivered;
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && errno != EAGAIN) terminalGone_ = true;
    return delivered;
  }
}

bool TerminalDisplay::DeliverDecoded(InputSink& sink) {
  bool delivered = false;
  for (const TerminalInput& input : decoded_) {
    delivered = DeliverKeyAction(TranslateTerminalInput(input), sink) || delivered;
  }
  decoded_.clear();
  return delivered;
}

// A new size gets a cleared screen and the current picture again, fitted to it.
void TerminalDisplay::Relayout() {
  encoder_->SetLayout(FitPicture(TerminalSession::Size(), IsImageProtocol(encoder_->Mode().picture)));
  clearFirst_ = true;
  if (haveShown_ && !havePending_) {
    pending_ = shown_;
    pendingPalette_ = shownPalette_;
    havePending_ = true;
  }
}

void TerminalDisplay::ShowIfDue(WallClock::time_point now) {
  if (!havePending_ || now < lastFrame_ + FrameInterval) return;
  frameBytes_.clear();
  if (clearFirst_) frameBytes_ += ClearScreen;
  encoder_->Encode(pending_, pendingPalette_, frameBytes_);
  WriteToTerminal(frameBytes_);
  std::swap(shown_, pending_);
  shownPalette_ = pendingPalette_;
  haveShown_ = true;
  havePending_ = false;
  clearFirst_ = false;
  lastFrame_ = now;
}

std::unique_ptr<Display> MakeTerminalDisplay(const Settings& settings) {
  return std::make_unique<TerminalDisplay>(settings.terminalMode, environ);
}

}  // namespace platform
