// A key press as every front end names it, before the PC keyboard reads it.
#pragma once

namespace platform {

// The keys the table has rules for, as the user's layout names them. Each front end maps its own
// key events onto these; anything else is Other, and its character comes as text.
enum class KeyName {
  Other,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Apostrophe, Grave, Comma, Period, Slash,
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
  friend bool operator==(const KeyModifiers&, const KeyModifiers&) = default;
};

// The key that types `character` unshifted on a US layout (a letter in either case, a digit,
// the punctuation of the main block); Other for anything else.
KeyName KeyNameOfCharacter(char32_t character);

}  // namespace platform
