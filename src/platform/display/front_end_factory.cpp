// Front-end selection. `auto` tries, in order, the front ends this machine may offer and keeps
// the first that opens; headless, which always opens, comes last and only when a script drives
// it. On a web page the page is the only screen there is.
#include "platform/display/front_end_factory.h"

#include "platform/display/headless.h"

#if defined(__EMSCRIPTEN__)

#include "platform/display/web/web_front_end.h"

namespace platform {

std::unique_ptr<FrontEnd> MakeFrontEnd(const Settings& settings) {
  if (settings.frontEnd == FrontEndChoice::Headless) return std::make_unique<HeadlessFrontEnd>();
  return MakeWebFrontEnd();
}

}  // namespace platform

#else

#include <vector>

#include "platform/display/front_end_presence.h"
#include "platform/display/terminal/terminal_front_end.h"
#include "platform/display/window/window_front_end.h"

namespace platform {
namespace {

// With nothing to show the demo on and no script to drive it, a headless run could only wait for
// a key that never comes: graphics fails to open instead, saying why.
constexpr std::string_view NothingToShowOn =
    "no desktop or terminal to show the demo on (over SSH, 'ssh -t' gives it a terminal); DROMB_VIDEO=headless "
    "with DROMB_SCRIPT runs it scripted";

// Opens the first candidate that can; the others are dropped unopened. When none can, the reason
// is the last one's, or NothingToShowOn when there was none to try.
class FirstThatOpens final : public FrontEnd {
 public:
  explicit FirstThatOpens(std::vector<std::unique_ptr<FrontEnd>> candidates) : candidates_(std::move(candidates)) {}

  std::string_view Name() const override { return chosen_ ? chosen_->Name() : "auto"; }
  bool Open(std::string& reason) override {
    if (chosen_) return chosen_->Open(reason);
    reason = NothingToShowOn;
    for (auto& candidate : candidates_) {
      if (candidate->Open(reason)) {
        chosen_ = std::move(candidate);
        candidates_.clear();
        return true;
      }
    }
    return false;
  }
  void Close() override {
    if (chosen_) chosen_->Close();
  }
  bool RealTime() const override { return chosen_ && chosen_->RealTime(); }
  void ShowStatus(std::string_view status) override {
    if (chosen_) chosen_->ShowStatus(status);
  }
  bool ShowsOnStandardError() const override { return chosen_ && chosen_->ShowsOnStandardError(); }
  void Present(const Frame& frame) override { chosen_->Present(frame); }
  void Poll(InputSink& sink) override { chosen_->Poll(sink); }
  void WaitUntil(InputSink& sink, WallClock::time_point deadline) override { chosen_->WaitUntil(sink, deadline); }
  void WaitForKey(InputSink& sink, WallClock::time_point deadline) override { chosen_->WaitForKey(sink, deadline); }

 private:
  std::vector<std::unique_ptr<FrontEnd>> candidates_;
  std::unique_ptr<FrontEnd> chosen_;
};

}  // namespace

std::unique_ptr<FrontEnd> MakeFrontEnd(const Settings& settings) {
  switch (settings.frontEnd) {
    case FrontEndChoice::Headless:
      return std::make_unique<HeadlessFrontEnd>();
    case FrontEndChoice::Window:
      return MakeWindowFrontEnd(settings);
    case FrontEndChoice::Terminal:
      return MakeTerminalFrontEnd(settings);
    case FrontEndChoice::Auto:
      break;
  }
  std::vector<std::unique_ptr<FrontEnd>> candidates;
  if (DesktopAvailable()) candidates.push_back(MakeWindowFrontEnd(settings));
  if (TerminalAvailable()) candidates.push_back(MakeTerminalFrontEnd(settings));
  if (!settings.script.empty()) candidates.push_back(std::make_unique<HeadlessFrontEnd>());
  return std::make_unique<FirstThatOpens>(std::move(candidates));
}

}  // namespace platform

#endif
