// The Windows build leaves the terminal front end out: its console has neither the terminals'
// image protocols nor the raw key bytes the terminal front end reads. Asked for by name, it fails
// to open as any front end that cannot, with one line saying why.
#include "platform/display/terminal/terminal_front_end.h"

namespace platform {
namespace {

class TerminalUnavailable final : public FrontEnd {
 public:
  std::string_view Name() const override { return "terminal"; }
  bool Open(std::string& reason) override {
    reason = "the terminal front end is not part of the Windows build; DROMB_VIDEO=window or headless";
    return false;
  }
  void Close() override {}
  bool RealTime() const override { return true; }
  void Present(const Frame&) override {}
  void Poll(InputSink&) override {}
  void WaitUntil(InputSink&, WallClock::time_point) override {}
};

}  // namespace

std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(const Settings&) { return std::make_unique<TerminalUnavailable>(); }

}  // namespace platform
