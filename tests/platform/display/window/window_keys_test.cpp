// The window's key events named for the PC keyboard: SDL key codes and modifier states in,
// key names and modifiers out. What the names give is the key table's business.
#include "platform/display/window/window_keys.h"

#include <gtest/gtest.h>

namespace {

using platform::KeyModifiers;
using platform::KeyName;

// Feeds SDL key codes to KeyNameOf and SDL modifier masks to KeyModifiersOf, and compares each
// answer with a local table of expected values. The two translations are checked apart from each
// other, and nothing here asks what a named key then does. The loops use EXPECT rather than
// ASSERT, so one wrong row is reported and the remaining rows still run.
TEST(WindowKeys, SdlKeyCodesNameTheTablesKeys) {
  // SDL's code for a printing key is the number of its character, which is why 0xE9 can stand for
  // é without an SDLK name. Codes without a rule must come back as Other and not as a near match:
  // the exclamation mark is not Digit1.
  const std::pair<SDL_Keycode, KeyName> cases[] = {
      {SDLK_a, KeyName::A},           {SDLK_z, KeyName::Z},
      {SDLK_0, KeyName::Digit0},      {SDLK_9, KeyName::Digit9},
      {SDLK_MINUS, KeyName::Minus},   {SDLK_EQUALS, KeyName::Equals},
      {SDLK_LEFTBRACKET, KeyName::LeftBracket}, {SDLK_BACKSLASH, KeyName::Backslash},
      {SDLK_COMMA, KeyName::Comma},   {SDLK_SLASH, KeyName::Slash},
      {SDLK_F1, KeyName::F1},         {SDLK_F10, KeyName::F10},        {SDLK_F12, KeyName::F12},
      {SDLK_HOME, KeyName::Home},     {SDLK_UP, KeyName::Up},          {SDLK_PAGEUP, KeyName::PageUp},
      {SDLK_LEFT, KeyName::Left},     {SDLK_RIGHT, KeyName::Right},    {SDLK_END, KeyName::End},
      {SDLK_DOWN, KeyName::Down},     {SDLK_PAGEDOWN, KeyName::PageDown},
      {SDLK_INSERT, KeyName::Insert}, {SDLK_DELETE, KeyName::Delete},
      {SDLK_KP_7, KeyName::Keypad7},  {SDLK_KP_8, KeyName::Keypad8},   {SDLK_KP_3, KeyName::Keypad3},
      {SDLK_KP_0, KeyName::Keypad0},  {SDLK_KP_PERIOD, KeyName::KeypadPeriod},
      {SDLK_RETURN, KeyName::Enter},  {SDLK_KP_ENTER, KeyName::KeypadEnter},
      {SDLK_ESCAPE, KeyName::Escape}, {SDLK_BACKSPACE, KeyName::Backspace}, {SDLK_TAB, KeyName::Tab},
      {SDLK_PAUSE, KeyName::Pause},   {SDLK_SCROLLLOCK, KeyName::ScrollLock},
      // Keys the table has no rules for: their characters, if any, come as text.
      {SDLK_SPACE, KeyName::Other},   {SDLK_LSHIFT, KeyName::Other},   {SDLK_CAPSLOCK, KeyName::Other},
      {SDLK_KP_5, KeyName::Other},    {SDLK_KP_PLUS, KeyName::Other},  {SDLK_EXCLAIM, KeyName::Other},
      {SDLK_F13, KeyName::Other},     {0xE9, KeyName::Other},  // A layout's é key.
  };
  for (const auto& [code, name] : cases) {
    EXPECT_EQ(platform::KeyNameOf(code), name) << SDL_GetKeyName(code) << " (" << code << ")";
  }
}

TEST(WindowKeys, SdlModifierStatesAsTheTablesModifiers) {
  // Left and right keys fold into one flag, and Caps Lock and the GUI key set none. Right Alt
  // alone is plain Alt; with KMOD_MODE added altGr is set as well, and alt stays set beside it.
  const std::pair<Uint16, KeyModifiers> cases[] = {
      {KMOD_NONE, {}},
      {KMOD_LSHIFT, {.shift = true}},
      {KMOD_RSHIFT, {.shift = true}},
      {KMOD_LCTRL, {.ctrl = true}},
      {KMOD_RCTRL, {.ctrl = true}},
      {KMOD_LALT, {.alt = true}},
      {KMOD_RALT, {.alt = true}},
      {KMOD_RALT | KMOD_MODE, {.alt = true, .altGr = true}},
      {KMOD_NUM, {.numLock = true}},
      {KMOD_CAPS | KMOD_LGUI, {}},
      {KMOD_LCTRL | KMOD_LALT | KMOD_LSHIFT | KMOD_NUM, {.shift = true, .ctrl = true, .alt = true, .numLock = true}},
  };
  for (const auto& [state, modifiers] : cases) {
    EXPECT_EQ(platform::KeyModifiersOf(state), modifiers) << "SDL modifier state " << state;
  }
}

// SDL types a character after most presses, Alt and Ctrl ones too: the text of a press the
// keyboard took whole is dropped, that of a plain press is what the program gets.
TEST(WindowKeyboard, APressTakenWholeDropsTheTextItTypes) {
  using platform::Keystroke;
  struct Case {
    const char* what;
    SDL_Keycode key;
    Uint16 modifiers;
    const char* text;
    std::vector<Keystroke> typed;
  };
  const Case cases[] = {
      {"a", SDLK_a, KMOD_NONE, "a", {Keystroke::Character('a')}},
      {"Shift+a", SDLK_a, KMOD_LSHIFT, "A", {Keystroke::Character('A')}},
      {"Alt+a", SDLK_a, KMOD_LALT, "a", {}},
      {"Ctrl+a", SDLK_a, KMOD_LCTRL, "a", {}},
      {"Ctrl+F5", SDLK_F5, KMOD_LCTRL, "", {}},
      {"AltGr+q", SDLK_q, KMOD_MODE, "@", {Keystroke::Character('@')}},
  };
  platform::WindowKeyboard keyboard;
  for (const Case& c : cases) {
    keyboard.KeyDown(c.key, c.modifiers);
    EXPECT_EQ(keyboard.Text(c.text), c.typed) << c.what;
  }
  // The text is dropped for the press that made it only: the next plain press types again.
  keyboard.KeyDown(SDLK_a, KMOD_LALT);
  keyboard.KeyDown(SDLK_b, KMOD_NONE);
  EXPECT_EQ(keyboard.Text("b"), std::vector<Keystroke>{Keystroke::Character('b')});
}

}  // namespace
