// Only what changed is written, and output never blocks: one frame at a time is in flight, and
// while the terminal is still taking it newer frames replace each other, so a slow terminal skips
// frames instead of building a backlog. Each frame ends with a query that the terminal answers once
// it has drawn the frame, and the answers pace the frames (AnswerPacing): the local pty alone
// would take frames long before a slow link behind it carries them. A terminal that gave no answer
// at start gets at most 30 frames a second, paced by the pty.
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
#include "platform/display/terminal/answer_pacing.h"
#include "platform/display/terminal/frame_budget.h"
#include "platform/display/terminal/frame_encoder.h"
#include "platform/display/terminal/output_mode.h"
#include "platform/display/terminal/probe_reply_parser.h"
#include "platform/display/terminal/resize_signal.h"
#include "platform/display/terminal/terminal_keys.h"
#include "platform/display/terminal/terminal_session.h"

namespace platform {
namespace {

constexpr auto FrameInterval = std::chrono::microseconds(33'334);  // Without answers, at most 30 frames a second.
constexpr auto EscapeTimeout = std::chrono::milliseconds(50);      // A lone ESC is the Esc key.
constexpr auto ProbeTimeout = std::chrono::seconds(1);             // Every terminal answers sooner.
constexpr auto StatusShown = std::chrono::seconds(2);
constexpr std::string_view ClearScreen = "\x1b[0m\x1b[2J";
constexpr std::string_view ProgramName = "dromb-demo";

const char* Variable(char** environment, std::string_view name) {
  for (char** entry = environment; entry && *entry; ++entry) {
    const std::string_view text(*entry);
    if (text.size() > name.size() && text.starts_with(name) && text[name.size()] == '=') return *entry + name.size() + 1;
  }
  return nullptr;
}

KeyDecoder::Family FamilyOf(char** environment) {
  const char* term = Variable(environment, "TERM");
  return term && std::strcmp(term, "linux") == 0 ? KeyDecoder::Family::LinuxConsole : KeyDecoder::Family::Common;
}

// The Linux console has no title, and tmux and screen show theirs only when told to.
bool TitlesShown(char** environment) {
  if (Variable(environment, "TMUX") || Variable(environment, "STY")) return false;
  const std::string_view term = Variable(environment, "TERM") ? Variable(environment, "TERM") : "";
  return !(term == "linux" || term.starts_with("screen") || term.starts_with("tmux"));
}

bool SameFrame(const Surface& a, const Palette& aPalette, const Surface& b, const Palette& bPalette) {
  return aPalette == bPalette && std::memcmp(a.Data(), b.Data(), a.Size()) == 0;
}

timespec ToTimespec(WallClock::duration wait) {
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(wait, WallClock::duration::zero()));
  return {static_cast<time_t>(nanos.count() / 1'000'000'000), static_cast<long>(nanos.count() % 1'000'000'000)};
}

// Text for the title or the status line: control characters would end or break the sequence.
std::string Printable(std::string_view text) {
  std::string clean;
  for (const char c : text) clean += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
  return clean;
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
  void ShowStatus(std::string_view status) override;
  void Present(const Surface& screen, const Palette& palette) override;
  void Poll(InputSink& sink) override;
  void WaitUntil(InputSink& sink, WallClock::time_point deadline) override;

 private:
  void Probe(std::string_view queries);  // Sends the queries and waits, at most a second, for the answers.
  bool Service(InputSink& sink, WallClock::time_point now);  // True when it delivered something.
  bool ReadInput(InputSink& sink, WallClock::time_point now);
  void Decode(std::string_view bytes);  // Replies out, keys to the decoder.
  bool DeliverDecoded(InputSink& sink);  // True when it delivered something.
  void Relayout(bool askSixelGeometry);
  WallClock::time_point NextFrameAt() const { return paced_ ? pacing_.NextFrameAt() : lastFrame_ + FrameInterval; }
  void ShowIfDue(WallClock::time_point now);
  void Push();  // Writes what the terminal takes of the frame in flight.
  bool InFlight() const { return sent_ < outgoing_.size(); }

  TerminalMode requested_;
  char** environment_;
  bool open_ = false;
  bool terminalGone_ = false;  // Standard input hung up: the terminal closed under us.
  bool titlesShown_ = true;    // Feedback goes to the title; else to a status line at the bottom.
  std::optional<QuitSignals> quitSignals_;
  std::optional<ResizeSignal> resizeSignal_;
  TerminalSession session_;
  std::unique_ptr<FrameEncoder> encoder_;
  TerminalAbilities answers_;
  ProbeReplyParser replies_;
  bool filterReplies_ = false;  // Replies may come: input goes through `replies_` first.
  std::string earlyInput_;      // Keys typed while the probe waited, for the decoder.
  std::string keyBytes_;
  KeyDecoder decoder_;
  std::vector<TerminalInput> decoded_;
  WallClock::time_point lastByte_{};

  Surface pending_;  // The newest frame, not yet written.
  Palette pendingPalette_{};
  bool havePending_ = false;
  Surface shown_;  // The last frame written (or being written).
  Palette shownPalette_{};
  bool haveShown_ = false;
  bool clearFirst_ = true;  // The next frame starts by clearing the screen: first frame, resize.
  WallClock::time_point lastFrame_{};
  bool paced_ = false;  // The terminal answered at start: its answers pace the frames.
  AnswerPacing pacing_;
  FrameBudget budget_;  // On a slow link a frame of many changes goes out in bands.
  std::string outgoing_;  // The frame in flight: at most one, so a slow terminal skips frames.
  std::size_t sent_ = 0;
  std::string feedback_;  // A title or status line waiting for the frame in flight to finish.
  std::optional<WallClock::time_point> statusClearAt_;
  bool statusShown_ = false;  // Some status was shown since the display opened.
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
  decoder_ = KeyDecoder(FamilyOf(environment_));
  replies_ = ProbeReplyParser();
  answers_ = {};
  earlyInput_.clear();
  filterReplies_ = false;
  // The device attributes are asked in any case: their answer tells whether frames can be paced by it.
  Probe(NeedsProbe(requested_) ? ProbeQueries : DeviceAttributesQuery);
  paced_ = answers_.answered;
  pacing_ = AnswerPacing();
  budget_ = FrameBudget();
  encoder_ = std::make_unique<FrameEncoder>(ChooseOutputMode(requested_, answers_, environment_), environment_);
  titlesShown_ = TitlesShown(environment_);
  havePending_ = haveShown_ = false;
  terminalGone_ = false;
  outgoing_.clear();
  sent_ = 0;
  feedback_.clear();
  statusClearAt_.reset();
  statusShown_ = false;
  resizeSignal_->Take();
  Relayout(false);
  open_ = true;
  return true;
}

// The queries go out only here, once the session holds a terminal on both ends. Bytes that are
// no reply are keys typed meanwhile: they are kept, in order, for the first read of keys.
void TerminalDisplay::Probe(std::string_view queries) {
  filterReplies_ = true;
  WriteToTerminal(queries);
  const WallClock::time_point deadline = WallClock::now() + ProbeTimeout;
  while (!replies_.Finished() && !quitSignals_->Pending()) {
    const WallClock::time_point now = WallClock::now();
    if (now >= deadline) break;
    pollfd watched[] = {{STDIN_FILENO, POLLIN, 0}, {quitSignals_->WakeDescriptor(), POLLIN, 0}};
    const timespec timeout = ToTimespec(deadline - now);
    if (ppoll(watched, 2, &timeout, nullptr) <= 0 || !(watched[0].revents & POLLIN)) continue;
    char bytes[256];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0) {
      lastByte_ = WallClock::now();
      replies_.Feed(std::string_view(bytes, static_cast<std::size_t>(count)), earlyInput_);
    } else if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
      break;
    }
  }
  answers_ = replies_.Abilities();
}

void TerminalDisplay::Close() {
  if (!open_) return;
  open_ = false;
  // A frame cut short is ended (ST) before our image, and only ours, is freed.
  if (InFlight()) WriteToTerminal("\x1b\\");
  WriteToTerminal(encoder_->ClosingBytes());
  session_.Leave();
  encoder_.reset();
  resizeSignal_.reset();
  quitSignals_.reset();
}

// The title also names the output mode, so that a user can tell what the terminal was found to
// draw with. A status line is kept for the keys' answers: the speed shown at the start would
// only hide the bottom of the picture for a while.
void TerminalDisplay::ShowStatus(std::string_view status) {
  if (!open_) return;
  const bool first = !statusShown_;
  statusShown_ = true;
  if (titlesShown_) {
    feedback_ += "\x1b]2;" + std::string(ProgramName) + " (" + std::string(OutputModeName(encoder_->Mode())) + ")" +
                 (status.empty() ? "" : " - " + Printable(status)) + "\a";
  } else if (!first) {
    const TerminalSize size = TerminalSession::Size();
    std::string line = Printable(status).substr(0, static_cast<std::size_t>(std::max(size.columns - 1, 0)));
    AppendCursorTo(feedback_, std::max(size.rows, 1) - 1, 0);
    feedback_ += "\x1b[0m\x1b[2K" + line;
    statusClearAt_ = WallClock::now() + StatusShown;
  }
  Push();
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
    if (decoder_.Waiting() || (filterReplies_ && replies_.Waiting())) wake = std::min(wake, lastByte_ + EscapeTimeout);
    if (havePending_ && !InFlight()) wake = std::min(wake, NextFrameAt());
    if (statusClearAt_) wake = std::min(wake, *statusClearAt_);
    pollfd watched[] = {{STDIN_FILENO, POLLIN, 0},
                        {quitSignals_->WakeDescriptor(), POLLIN, 0},
                        {resizeSignal_->WakeDescriptor(), POLLIN, 0},
                        {STDOUT_FILENO, POLLOUT, 0}};
    const nfds_t count = InFlight() || !feedback_.empty() ? 4 : 3;
    const timespec timeout = ToTimespec(wake - now);
    if (ppoll(watched, count, &timeout, nullptr) > 0 && (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
      terminalGone_ = true;
    }
  }
}

bool TerminalDisplay::Service(InputSink& sink, WallClock::time_point now) {
  if (quitSignals_->Pending() || terminalGone_) {
    sink.DeliverQuit();
    return true;
  }
  if (resizeSignal_->Take()) Relayout(true);
  bool delivered = false;
  if (!earlyInput_.empty()) {
    decoder_.Feed(earlyInput_, decoded_);
    earlyInput_.clear();
    delivered = DeliverDecoded(sink);
  }
  delivered = ReadInput(sink, now) || delivered;
  if (now - lastByte_ >= EscapeTimeout) {
    if (filterReplies_ && replies_.Waiting()) {
      keyBytes_.clear();
      replies_.Expire(keyBytes_);
      decoder_.Feed(keyBytes_, decoded_);
    }
    if (decoder_.Waiting()) decoder_.Expire(decoded_);
    delivered = DeliverDecoded(sink) || delivered;
  }
  if (statusClearAt_ && now >= *statusClearAt_) {
    statusClearAt_.reset();
    AppendCursorTo(feedback_, std::max(TerminalSession::Size().rows, 1) - 1, 0);
    feedback_ += "\x1b[0m\x1b[2K";
  }
  ShowIfDue(now);
  return delivered;
}

void TerminalDisplay::Decode(std::string_view bytes) {
  if (!filterReplies_) {
    decoder_.Feed(bytes, decoded_);
    return;
  }
  keyBytes_.clear();
  replies_.Feed(bytes, keyBytes_);
  decoder_.Feed(keyBytes_, decoded_);
}

bool TerminalDisplay::ReadInput(InputSink& sink, WallClock::time_point now) {
  bool delivered = false;
  char bytes[256];
  for (;;) {
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0) {
      lastByte_ = now;
      Decode(std::string_view(bytes, static_cast<std::size_t>(count)));
      for (int answers = replies_.TakeLaterAnswers(); answers > 0; --answers) pacing_.TerminalDrew(now);
      const TerminalAbilities& latest = replies_.Abilities();
      if (latest.sixelMaxWidth != answers_.sixelMaxWidth || latest.sixelMaxHeight != answers_.sixelMaxHeight) {
        answers_.sixelMaxWidth = latest.sixelMaxWidth;
        answers_.sixelMaxHeight = latest.sixelMaxHeight;
        Relayout(false);  // The largest sixel image asked at the resize has come.
      }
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

// A new size gets a cleared screen and the current picture again, fitted to it. A terminal that
// told its largest sixel image is asked again: xterm's grows and shrinks with its window, and the
// picture follows when the answer comes.
void TerminalDisplay::Relayout(bool askSixelGeometry) {
  if (askSixelGeometry && answers_.sixelMaxWidth > 0) feedback_ += SixelGeometryQuery;  // Out after the frame in flight.
  encoder_->Fit(TerminalSession::Size(), answers_.sixelMaxWidth, answers_.sixelMaxHeight);
  clearFirst_ = true;
  if (haveShown_ && !havePending_) {
    pending_ = shown_;
    pendingPalette_ = shownPalette_;
    havePending_ = true;
  }
}

void TerminalDisplay::Push() {
  if (!InFlight() && !feedback_.empty()) {
    outgoing_ = std::move(feedback_);
    feedback_.clear();
    sent_ = 0;
  }
  if (!InFlight()) return;
  sent_ += WriteSome(std::string_view(outgoing_).substr(sent_));
}

void TerminalDisplay::ShowIfDue(WallClock::time_point now) {
  Push();
  if (InFlight() || !havePending_ || now < NextFrameAt()) return;
  const bool whole = clearFirst_ || !haveShown_ || pendingPalette_ != shownPalette_;
  const ScreenBox changed = whole ? WholeScreen : ChangedArea(shown_, pending_);
  const double seconds = std::chrono::duration<double>(FrameBudget::Time).count();
  const ScreenBox band = whole || !paced_ ? changed : budget_.Choose(changed, pacing_.BytesPerSecond() * seconds);
  outgoing_.clear();
  sent_ = 0;
  if (clearFirst_) {
    outgoing_ += ClearScreen;
    encoder_->SetLayout(encoder_->Layout());  // The screen is blank: the picture goes whole.
  }
  encoder_->Encode(pending_, pendingPalette_, band, outgoing_);
  budget_.Sent(band, outgoing_.size());
  if (paced_) {
    outgoing_ += DeviceAttributesQuery;
    pacing_.FrameStarted(now, outgoing_.size());
  }
  if (band == changed) {
    std::swap(shown_, pending_);
    havePending_ = false;
  } else {
    // Only the band is shown: the rest of the frame stays pending and differs next time.
    std::copy(pending_.Row(band.top), pending_.Row(band.top) + static_cast<std::ptrdiff_t>(band.height) * ScreenWidth,
              shown_.Row(band.top));
  }
  shownPalette_ = pendingPalette_;
  haveShown_ = true;
  clearFirst_ = false;
  lastFrame_ = now;
  Push();
}

std::unique_ptr<Display> MakeTerminalDisplay(const Settings& settings) {
  return std::make_unique<TerminalDisplay>(settings.terminalMode, environ);
}

}  // namespace platform
