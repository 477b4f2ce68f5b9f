// The headless input script: keys, pauses, waits and snapshots along the virtual timeline.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock/virtual_clock.h"
#include "platform/keyboard/keystroke.h"

namespace platform {

struct ScriptAction {
  enum class Kind {
    Key,      // A keystroke arrives.
    Break,    // Ctrl-Break is pressed.
    Advance,  // Virtual time passes before the next action.
    Wait,     // The next action waits until the program asks for a key and none is waiting.
    Shot,     // The screen is written to a PNG file.
  };
  Kind kind = Kind::Key;
  Keystroke key{};
  VirtualNanos advance = 0;
  std::string path;
};

// Parses whitespace-separated tokens; throws SettingError naming the first bad token.
std::vector<ScriptAction> ParseScript(std::string_view text);

}  // namespace platform
