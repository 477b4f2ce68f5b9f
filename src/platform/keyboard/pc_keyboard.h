// The PC keyboard every front end shares: a key press, named the same way on every front end,
// becomes PC codes, the break request or one of the platform's own commands.
#pragma once

#include <string_view>
#include <vector>

#include "platform/keyboard/key_action.h"
#include "platform/keyboard/key_name.h"
#include "platform/keyboard/keystroke.h"

namespace platform {

KeyAction TranslateKey(KeyName key, KeyModifiers modifiers);  // A key press, with the modifiers held.

// Typed characters (UTF-8) as PC codes; characters without a PC code are left out whole.
std::vector<Keystroke> TranslateText(std::string_view utf8);

}  // namespace platform
