// The window system's key events in the shared PC keyboard's terms.
#pragma once

#include <SDL.h>

#include "platform/keyboard/pc_keyboard.h"

namespace platform {

KeyName KeyNameOf(SDL_Keycode key);             // The layout's key code as the table names it.
KeyModifiers KeyModifiersOf(Uint16 modifiers);  // SDL's modifier state.

// A key press, by the layout's key code and the modifiers held.
KeyAction TranslateKeyDown(SDL_Keycode key, Uint16 modifiers);

}  // namespace platform
