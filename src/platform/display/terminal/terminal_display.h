// The terminal front end: asks the terminal what it can draw, draws only what changed, keys read
// in raw mode, sleeps in poll().
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/quit_signals.h"
#include "platform/display/terminal/frame_encoder.h"
#include "platform/display/terminal/key_decoder.h"
#include "platform/display/terminal/probe_reply_parser.h"
#include "platform/display/terminal/resize_signal.h"
#include "platform/display/terminal/terminal_session.h"
#include "platform/settings/settings.h"

namespace platform {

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
  void Probe();  // Sends the queries and waits, at most a second, for the answers.
  bool Service(InputSink& sink, WallClock::time_point now);  // True when it delivered something.
  bool ReadInput(InputSink& sink, WallClock::time_point now);
  void Decode(std::string_view bytes);  // Replies out, keys to the decoder.
  bool DeliverDecoded(InputSink& sink);
  void Relayout();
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
  bool filterReplies_ = false;  // Replies may still come: input goes through `replies_` first.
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
  std::string outgoing_;  // The frame in flight: at most one, so a slow terminal skips frames.
  std::size_t sent_ = 0;
  std::string feedback_;  // A title or status line waiting for the frame in flight to finish.
  std::optional<WallClock::time_point> statusClearAt_;
  bool statusShown_ = false;  // Some status was shown since the display opened.
};

}  // namespace platform
