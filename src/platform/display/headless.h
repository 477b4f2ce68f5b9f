// The headless front end: no output and no input of its own; the script drives it.
#pragma once

#include "platform/display/display.h"

namespace platform {

class HeadlessDisplay final : public Display {
 public:
  std::string_view Name() const override { return "headless"; }
  bool Open(std::string&) override { return true; }
  void Close() override {}
  bool RealTime() const override { return false; }
  void Present(const Surface&, const Palette&) override {}
  void Poll(InputSink&) override {}
  void WaitUntil(InputSink&, WallClock::time_point) override {}
};

}  // namespace platform
