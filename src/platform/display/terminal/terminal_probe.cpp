// The queries in one burst, fenced by the device attributes that every terminal answers.
#include "platform/display/terminal/terminal_probe.h"

namespace platform {

void TerminalProbe::Ask(std::string_view queries) {
  filtering_ = true;
  writer_.WriteAll(queries);
  deadline_ = now_() + ProbeTimeout;
}

bool TerminalProbe::Awaiting() const { return filtering_ && !replies_.Finished() && now_() < deadline_; }

void TerminalProbe::Filter(std::string_view bytes, std::string& keyBytes) {
  if (!filtering_) {
    keyBytes += bytes;
    return;
  }
  replies_.Feed(bytes, keyBytes);
}

void TerminalProbe::GiveUpHeld(std::string& keyBytes) {
  if (Holding()) replies_.Expire(keyBytes);
}

}  // namespace platform
