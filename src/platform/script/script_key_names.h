// Names of keys as the script writes them (<Enter>, <F1>, <PgDn>), and their keystrokes.
#pragma once

#include <optional>
#include <string_view>

#include "platform/keyboard/keystroke.h"

namespace platform {

// The keystroke of a name written without its angle brackets ("Enter", "F7"), if there is one.
std::optional<Keystroke> KeystrokeNamed(std::string_view name);

}  // namespace platform
