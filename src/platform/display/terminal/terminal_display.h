// The terminal front end: frames drawn through chafa, keys read in raw mode, sleeps in poll().
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/quit_signals.h"
#include "platform/display/terminal/frame_encoder.h"
#include "platform/display/terminal/key_decoder.h"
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
  void Present(const Surface& screen, const Palette& palette) override;
  void Poll(InputSink& sink) override;
  void WaitUntil(InputSink& sink, WallClock::time_point deadline) override;

 private:
  bool Service(InputSink& sink, WallClock::time_point now);  // True when it delivered something.
  bool ReadInput(InputSink& sink, WallClock::time_point now);
  bool DeliverDecoded(InputSink& sink);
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

}  // namespace platform
