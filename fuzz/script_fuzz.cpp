// The script parser on any bytes: actions or one bounded, printable error line, never a fault.
#include <cstdlib>
#include <string_view>

#include "message_check.h"
#include "platform/script/script.h"
#include "platform/settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    for (const platform::ScriptAction& action : platform::ParseScript(text)) {
      if (action.kind == platform::ScriptAction::Kind::Shot && action.path.empty()) std::abort();
      if (action.advance < 0) std::abort();
    }
  } catch (const platform::SettingError& error) {
    fuzz::CheckMessage(error.what());
  }
  return 0;
}
