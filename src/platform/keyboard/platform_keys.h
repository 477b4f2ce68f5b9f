// The key presses the platform keeps for itself: they never reach the program.
#pragma once

#include <optional>

#include "platform/keyboard/key_action.h"
#include "platform/keyboard/key_name.h"

namespace platform {

// Alt+Enter fullscreen, Alt+Pause pause, Ctrl+F5 screenshot, Ctrl+F11/F12 speed, and the break
// request (Ctrl+Pause, Ctrl+ScrollLock, Ctrl+C); nullopt for a key the program gets.
std::optional<KeyAction> PlatformKey(KeyName key, bool ctrl, bool alt);

}  // namespace platform
