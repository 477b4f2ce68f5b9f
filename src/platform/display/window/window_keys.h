// The window system's key events in the shared PC keyboard's terms.
#pragma once

#include <SDL.h>  // Required for: SDL_Keycode

#include <vector>

#include "platform/keyboard/pc_keyboard.h"

namespace platform {

KeyName KeyNameOf(SDL_Keycode key);             // The layout's key code as the table names it.
KeyModifiers KeyModifiersOf(Uint16 modifiers);  // SDL's modifier state.

// A key press, by the layout's key code and the modifiers held.
KeyAction TranslateKeyDown(SDL_Keycode key, Uint16 modifiers);

// A key press and the text SDL sends after it, as one keyboard: a press the PC keyboard takes
// whole (a key with Alt or Ctrl, a platform key) also makes SDL type its character, which must not
// reach the program a second time. Alt+A is the two-code key alone, never Alt+A and then "a".
class WindowKeyboard {
 public:
  KeyAction KeyDown(SDL_Keycode key, Uint16 modifiers);  // The press; remembers whether its text is wanted.
  std::vector<Keystroke> Text(const char* utf8);  // What the text types; nothing after a press taken whole.

 private:
  bool textSuppressed_ = false;  // The last press was taken whole.
};

}  // namespace platform
