// The settings on any values: the first byte picks the name, the rest is its value. Every value
// is accepted or rejected with one bounded, printable line.
#include <array>
#include <string>
#include <string_view>

#include "message_check.h"
#include "platform/settings/settings.h"

namespace {

constexpr std::array<std::string_view, 12> Names = {
    "DROMB_VIDEO", "DROMB_SEED", "DROMB_SCRIPT", "DROMB_TRACE", "DROMB_SPEED", "DROMB_SCALE",
    "DROMB_FULLSCREEN", "DROMB_TERMINAL_MODE", "DROMB_SCREENSHOT_DIR", "DROMB_RECORD", "DROMB_WORK_DIR", "DROMB_UNKNOWN",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view name = Names[data[0] % Names.size()];
  std::string value(reinterpret_cast<const char*>(data + 1), size - 1);
  // A script file is read from disk; the fuzzer stays with literal scripts.
  if (name == "DROMB_SCRIPT" && value.starts_with('@')) value.erase(0, 1);
  try {
    platform::ParseSettings({{std::string(name), value}});
  } catch (const platform::SettingError& error) {
    fuzz::CheckMessage(error.what());
  }
  return 0;
}
