// A PC keyboard from the window system's key events: which PC codes a key press gives, and
// which presses the platform keeps for itself.
#pragma once

#include <SDL.h>

#include <string_view>
#include <vector>

#include "platform/display/display.h"
#include "platform/keyboard/keystroke.h"

namespace platform {

struct KeyAction {
  enum class Kind {
    Text,              // Nothing here: the character comes through the text input.
    Key,               // A keystroke for the program.
    Break,             // The break request.
    Command,           // A platform command.
    ToggleFullscreen,  // The window's own business.
    Ignored,           // A modifier on its own, or a combination a PC keyboard does not give.
  };
  Kind kind = Kind::Text;
  Keystroke key;
  PlatformCommand command = PlatformCommand::Screenshot;

  friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

// A key press, by the layout's key code and the modifiers held.
KeyAction TranslateKeyDown(SDL_Keycode key, Uint16 modifiers);

// The characters of a text input event (UTF-8) as PC codes; characters without a PC code are
// left out whole.
std::vector<Keystroke> TranslateText(std::string_view utf8);

}  // namespace platform
