// The headless front end: no output and no input of its own; the script drives it. A signal to
// end the program is its only input.
#pragma once

#include <optional>

#include "platform/display/front_end.h"
#include "platform/display/quit_signals.h"

namespace platform {

class HeadlessFrontEnd final : public FrontEnd {
 public:
  std::string_view Name() const override { return "headless"; }
  bool Open(std::string&) override {
    signals_.emplace();
    return true;
  }
  void Close() override { signals_.reset(); }
  bool RealTime() const override { return false; }
  void Present(const Frame&) override {}
  void Poll(InputSink& sink) override {
    if (signals_ && signals_->Pending()) sink.DeliverQuit();
  }
  void WaitUntil(InputSink&, WallClock::time_point) override {}

 private:
  std::optional<QuitSignals> signals_;
};

}  // namespace platform
