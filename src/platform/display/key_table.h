// The PC keyboard every front end shares: a key press, named the same way on every front end,
// becomes PC codes, the break request or one of the platform's own commands.
#pragma once

#include <string_view>
#include <vector>

#include "platform/display/display.h"
#include "platform/keyboard/keystroke.h"

namespace platform {

// The keys the table has rules for, as the user's layout names them. Each front end maps its own
// key events onto these; anything else is Other, and its character comes as text.
enum class KeyName {
  Other,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Home, Up, PageUp, Left, Right, End, Down, PageDown, Insert, Delete,
  // The keypad's cursor block: cursor keys with Num Lock off, digits with it on.
  Keypad7, Keypad8, Keypad9, Keypad4, Keypad6, Keypad1, Keypad2, Keypad3, Keypad0, KeypadPeriod,
  Enter, KeypadEnter, Escape, Backspace, Tab, Pause, ScrollLock,
};

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool altGr = false;  // Types characters on many layouts; makes no Alt combinations.
  bool numLock = false;
};

struct KeyAction {
  enum class Kind {
    Text,              // Nothing here: the character comes through the front end's text.
    Key,               // A keystroke for the program.
    Break,             // The break request.
    Command,           // A platform command.
    ToggleFullscreen,  // The front end's own business.
    Ignored,           // A modifier on its own, or a combination a PC keyboard does not give.
  };
  Kind kind = Kind::Text;
  Keystroke key;
  PlatformCommand command = PlatformCommand::Screenshot;

  friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

KeyAction TranslateKey(KeyName key, KeyModifiers modifiers);  // A key press, with the modifiers held.

// Typed characters (UTF-8) as PC codes; characters without a PC code are left out whole.
std::vector<Keystroke> TranslateText(std::string_view utf8);

}  // namespace platform
