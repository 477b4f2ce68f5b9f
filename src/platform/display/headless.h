// The headless front end: no output and no input of its own; the script drives it. A signal to
// end the program is its only input (natively: a page gets no signals).
#pragma once

#include <optional>

#include "platform/display/display.h"
#if !defined(__EMSCRIPTEN__)
#include "platform/display/quit_signals.h"
#endif

namespace platform {

class HeadlessDisplay final : public Display {
 public:
  std::string_view Name() const override { return "headless"; }
  bool Open(std::string&) override {
#if !defined(__EMSCRIPTEN__)
    signals_.emplace();
#endif
    return true;
  }
  void Close() override {
#if !defined(__EMSCRIPTEN__)
    signals_.reset();
#endif
  }
  bool RealTime() const override { return false; }
  void Present(const Surface&, const Palette&) override {}
  void Poll([[maybe_unused]] InputSink& sink) override {
#if !defined(__EMSCRIPTEN__)
    if (signals_ && signals_->Pending()) sink.DeliverQuit();
#endif
  }
  void WaitUntil(InputSink&, WallClock::time_point) override {}

#if !defined(__EMSCRIPTEN__)
 private:
  std::optional<QuitSignals> signals_;
#endif
};

}  // namespace platform
