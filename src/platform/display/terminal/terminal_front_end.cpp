// The terminal's parts wired to standard input and output: the session holds the terminal, the
// probe asks it what it draws, the keyboard reads its keys, the output sends the frames and the
// feedback the platform's status. Every wait is one ppoll() on the terminal and the signals. A
// terminal that answers is asked after every frame whether it has drawn it, and its answers pace
// the frames (AnswerPacing); one that does not gets at most 30 frames a second, paced by the pty.
#include "platform/display/terminal/terminal_front_end.h"

#include <poll.h>    // Required for: ppoll(), pollfd
#include <unistd.h>  // Required for: read(), STDIN_FILENO, STDOUT_FILENO

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "platform/display/quit_signals.h"
#include "platform/display/terminal/answer_pacing.h"
#include "platform/display/terminal/frame_cadence.h"
#include "platform/display/terminal/kitty_frame_file.h"
#include "platform/display/terminal/output_mode.h"
#include "platform/display/terminal/picture_writer.h"
#include "platform/display/terminal/resize_signal.h"
#include "platform/display/terminal/terminal_feedback.h"
#include "platform/display/terminal/terminal_keyboard.h"
#include "platform/display/terminal/terminal_output.h"
#include "platform/display/terminal/terminal_probe.h"
#include "platform/display/terminal/terminal_session.h"

namespace platform {
namespace {

KeyDecoder::Family FamilyOf(char** environment) {
  for (char** entry = environment; entry && *entry; ++entry) {
    if (std::strcmp(*entry, "TERM=linux") == 0) return KeyDecoder::Family::LinuxConsole;
  }
  return KeyDecoder::Family::Common;
}

timespec ToTimespec(WallClock::duration wait) {
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(wait, WallClock::duration::zero()));
  return {static_cast<time_t>(nanos.count() / 1'000'000'000), static_cast<long>(nanos.count() % 1'000'000'000)};
}

class TerminalFrontEnd final : public FrontEnd {
 public:
  // `environment` (like environ) tells which terminal this is.
  TerminalFrontEnd(TerminalMode mode, char** environment) : requested_(mode), environment_(environment) {}
  ~TerminalFrontEnd() override { Close(); }

  std::string_view Name() const override { return "terminal"; }
  bool Open(std::string& reason) override;
  void Close() override;
  bool RealTime() const override { return true; }
  void ShowStatus(std::string_view status) override;
  bool ShowsOnStandardError() const override { return open_ && TerminalSession::StandardErrorIsTheTerminal(); }
  void Present(const Frame& frame) override;
  void Poll(InputSink& sink) override;
  void WaitUntil(InputSink& sink, WallClock::time_point deadline) override;

 private:
  // Sends the queries and reads, at most a second, until the answers are in.
  void Probe(std::string_view queries);
  bool Service(InputSink& sink);  // True when it delivered something.
  bool ReadInput(InputSink& sink);
  void TakeAnswers();  // Hands the answers that came with the last read to the output.
  void Fit(bool askSixelGeometry);

  TerminalMode requested_;
  char** environment_;
  bool open_ = false;
  bool terminalGone_ = false;  // Standard input hung up: the terminal closed under us.
  std::optional<QuitSignals> quitSignals_;
  std::optional<ResizeSignal> resizeSignal_;
  TerminalSession session_;
  StandardOutputWriter writer_;
  std::optional<TerminalProbe> probe_;
  std::optional<TerminalKeyboard> keyboard_;
  TerminalAbilities answers_;
  std::optional<TerminalOutput> output_;
  std::optional<TerminalFeedback> feedback_;
};

bool TerminalFrontEnd::Open(std::string& reason) {
  if (open_) return true;
  // The handlers go in first: a signal must never find the terminal raw with nobody to restore it.
  quitSignals_.emplace();
  resizeSignal_.emplace();
  if (!session_.Enter(reason)) {
    resizeSignal_.reset();
    quitSignals_.reset();
    return false;
  }
  probe_.emplace(writer_);
  keyboard_.emplace(*probe_, FamilyOf(environment_));
  answers_ = {};
  // The name and the device attributes are asked in any case, for the title and the frames' pace.
  // A multiplexer would take kitty's query for a title, and could not pass its answer back anyway.
  // Where kitty may be chosen it is also asked whether it reads a file of ours: only a kitty on
  // this machine can.
  const bool inMultiplexer = InMultiplexer(environment_);
  std::unique_ptr<KittyFrameFile> kittyFile;
  if (!inMultiplexer && (requested_ == TerminalMode::Auto || requested_ == TerminalMode::Kitty)) {
    kittyFile = KittyFrameFile::Create(environment_);
  }
  std::string queries = kittyFile ? kittyFile->Query() : std::string();
  if (!NeedsProbe(requested_)) queries += IdentityQueries;
  else queries += inMultiplexer ? ProbeQueriesWithoutKitty : ProbeQueries;
  Probe(queries);
  const OutputMode mode = ChooseOutputMode(requested_, answers_, environment_);
  std::unique_ptr<FrameCadence> cadence;
  if (answers_.answered) cadence = std::make_unique<AnswerPacing>();
  else cadence = std::make_unique<FixedFrameRate>(TerminalFramePeriod);
  // The file's slots are reused as the answers after the frames come, so it needs them too.
  if (mode.picture != PictureKind::Kitty || !answers_.answered || !answers_.kittyReadsFiles) kittyFile.reset();
  output_.emplace(mode, MakePictureWriter(mode, environment_, std::move(kittyFile)), writer_, std::move(cadence));
  feedback_.emplace(TitlesShown(environment_, answers_.version), OutputModeName(mode), &TerminalSession::Size);
  terminalGone_ = false;
  resizeSignal_->Take();
  Fit(false);
  open_ = true;
  return true;
}

// The queries go out only here, once the session holds a terminal on both ends. Bytes that are
// no answer are keys typed meanwhile: the keyboard keeps them, in order, for the first delivery.
void TerminalFrontEnd::Probe(std::string_view queries) {
  probe_->Ask(queries);
  while (probe_->Awaiting() && !quitSignals_->Pending()) {
    pollfd watched[] = {{STDIN_FILENO, POLLIN, 0}, {quitSignals_->WakeDescriptor(), POLLIN, 0}};
    const timespec timeout = ToTimespec(probe_->Deadline() - WallClock::now());
    if (ppoll(watched, 2, &timeout, nullptr) <= 0 || !(watched[0].revents & POLLIN)) continue;
    char bytes[256];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0) {
      keyboard_->Take(std::string_view(bytes, static_cast<std::size_t>(count)));
    } else if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
      break;
    }
  }
  answers_ = probe_->Abilities();
}

void TerminalFrontEnd::Close() {
  if (!open_) return;
  open_ = false;
  output_->Close();
  session_.Leave();
  output_.reset();
  feedback_.reset();
  keyboard_.reset();
  probe_.reset();
  resizeSignal_.reset();
  quitSignals_.reset();
}

void TerminalFrontEnd::ShowStatus(std::string_view status) {
  if (!open_) return;
  output_->SendBetweenFrames(feedback_->Show(status));
}

void TerminalFrontEnd::Present(const Frame& frame) {
  if (open_) output_->Present(frame);
}

void TerminalFrontEnd::Poll(InputSink& sink) {
  if (open_) Service(sink);
}

void TerminalFrontEnd::WaitUntil(InputSink& sink, WallClock::time_point deadline) {
  if (!open_) return;
  for (;;) {
    const WallClock::time_point now = WallClock::now();
    if (Service(sink) || now >= deadline) return;
    WallClock::time_point wake = deadline;
    for (const std::optional<WallClock::time_point> due :
         {keyboard_->ExpiresAt(), output_->NextFrameAt(), feedback_->ClearAt()}) {
      if (due) wake = std::min(wake, *due);
    }
    pollfd watched[] = {{STDIN_FILENO, POLLIN, 0},
                        {quitSignals_->WakeDescriptor(), POLLIN, 0},
                        {resizeSignal_->WakeDescriptor(), POLLIN, 0},
                        {STDOUT_FILENO, POLLOUT, 0}};
    const nfds_t count = output_->Writing() ? 4 : 3;
    const timespec timeout = ToTimespec(wake - now);
    if (ppoll(watched, count, &timeout, nullptr) > 0 && (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
      terminalGone_ = true;
    }
  }
}

bool TerminalFrontEnd::Service(InputSink& sink) {
  if (quitSignals_->Pending() || terminalGone_) {
    sink.DeliverQuit();
    return true;
  }
  if (resizeSignal_->Take()) Fit(true);
  bool delivered = keyboard_->Deliver(sink);  // Keys typed while the probe waited.
  delivered = ReadInput(sink) || delivered;
  keyboard_->ExpireIfDue();
  delivered = keyboard_->Deliver(sink) || delivered;
  if (const std::string clear = feedback_->ClearIfDue(); !clear.empty()) output_->SendBetweenFrames(clear);
  output_->Pump();
  return delivered;
}

bool TerminalFrontEnd::ReadInput(InputSink& sink) {
  bool delivered = false;
  char bytes[256];
  for (;;) {
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0) {
      keyboard_->Take(std::string_view(bytes, static_cast<std::size_t>(count)));
      TakeAnswers();
      delivered = keyboard_->Deliver(sink) || delivered;
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && errno != EAGAIN) terminalGone_ = true;
    return delivered;
  }
}

void TerminalFrontEnd::TakeAnswers() {
  for (int answers = probe_->TakeLaterAnswers(); answers > 0; --answers) output_->TerminalDrew();
  const TerminalAbilities& latest = probe_->Abilities();
  if (latest.sixelMaxWidth != answers_.sixelMaxWidth || latest.sixelMaxHeight != answers_.sixelMaxHeight) {
    answers_.sixelMaxWidth = latest.sixelMaxWidth;
    answers_.sixelMaxHeight = latest.sixelMaxHeight;
    Fit(false);  // The largest sixel image asked at the resize has come.
  }
}

// A new size gets a cleared screen and the current picture again, fitted to it. A terminal that
// told its largest sixel image is asked again: xterm's grows and shrinks with its window (up to
// its own limit), and the picture follows when the answer comes.
void TerminalFrontEnd::Fit(bool askSixelGeometry) {
  if (askSixelGeometry && answers_.sixelMaxWidth > 0) output_->SendBetweenFrames(SixelGeometryQuery);
  output_->Fit(TerminalSession::Size(), answers_.sixelMaxWidth, answers_.sixelMaxHeight);
}

}  // namespace

std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(const Settings& settings) {
  return std::make_unique<TerminalFrontEnd>(settings.terminalMode, environ);
}

}  // namespace platform
