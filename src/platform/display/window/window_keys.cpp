// SDL names printable keys by the character they type unshifted, so those go by character.
#include "platform/display/window/window_keys.h"

namespace platform {
namespace {

// Turns SDL key codes and modifier bits into the shared keyboard's key names and actions. A press
// is named by character or table, joined with its modifiers and translated; the resulting kind
// then decides whether the text event that follows is translated or dropped. KeyDown must
// therefore see each press before Text sees its characters.
struct NamedKey {
  SDL_Keycode code;
  KeyName name;
};

constexpr NamedKey NamedKeys[] = {
    {SDLK_F1, KeyName::F1},         {SDLK_F2, KeyName::F2},           {SDLK_F3, KeyName::F3},
    {SDLK_F4, KeyName::F4},         {SDLK_F5, KeyName::F5},           {SDLK_F6, KeyName::F6},
    {SDLK_F7, KeyName::F7},         {SDLK_F8, KeyName::F8},           {SDLK_F9, KeyName::F9},
    {SDLK_F10, KeyName::F10},       {SDLK_F11, KeyName::F11},         {SDLK_F12, KeyName::F12},
    {SDLK_HOME, KeyName::Home},     {SDLK_UP, KeyName::Up},           {SDLK_PAGEUP, KeyName::PageUp},
    {SDLK_LEFT, KeyName::Left},     {SDLK_RIGHT, KeyName::Right},     {SDLK_END, KeyName::End},
    {SDLK_DOWN, KeyName::Down},     {SDLK_PAGEDOWN, KeyName::PageDown}, {SDLK_INSERT, KeyName::Insert},
    {SDLK_DELETE, KeyName::Delete}, {SDLK_KP_7, KeyName::Keypad7},    {SDLK_KP_8, KeyName::Keypad8},
    {SDLK_KP_9, KeyName::Keypad9},  {SDLK_KP_4, KeyName::Keypad4},    {SDLK_KP_6, KeyName::Keypad6},
    {SDLK_KP_1, KeyName::Keypad1},  {SDLK_KP_2, KeyName::Keypad2},    {SDLK_KP_3, KeyName::Keypad3},
    {SDLK_KP_0, KeyName::Keypad0},  {SDLK_KP_PERIOD, KeyName::KeypadPeriod},
    {SDLK_RETURN, KeyName::Enter},  {SDLK_KP_ENTER, KeyName::KeypadEnter}, {SDLK_ESCAPE, KeyName::Escape},
    {SDLK_BACKSPACE, KeyName::Backspace}, {SDLK_TAB, KeyName::Tab},   {SDLK_PAUSE, KeyName::Pause},
    {SDLK_SCROLLLOCK, KeyName::ScrollLock},
};

}  // namespace

KeyName KeyNameOf(SDL_Keycode key) {
  // Both bounds are exclusive: 'a' (97) goes by character, while Space (32) matches no table entry
  // either and ends as Other. Delete (127), Enter (13) and the keypad codes, far above 127, are
  // left to the table.
  if (key > SDLK_SPACE && key < SDLK_DELETE) return KeyNameOfCharacter(static_cast<char32_t>(key));
  for (const NamedKey& named : NamedKeys) {
    if (named.code == key) return named.name;
  }
  return KeyName::Other;
}

KeyModifiers KeyModifiersOf(Uint16 modifiers) {
  // Each SDL mask except Mode covers a left and a right bit or a single lock, so either Shift
  // counts.
  return {.shift = (modifiers & KMOD_SHIFT) != 0,
          .ctrl = (modifiers & KMOD_CTRL) != 0,
          .alt = (modifiers & KMOD_ALT) != 0,
          .altGr = (modifiers & KMOD_MODE) != 0,
          .numLock = (modifiers & KMOD_NUM) != 0};
}

KeyAction TranslateKeyDown(SDL_Keycode key, Uint16 modifiers) {
  return TranslateKey(KeyNameOf(key), KeyModifiersOf(modifiers));
}

KeyAction WindowKeyboard::KeyDown(SDL_Keycode key, Uint16 modifiers) {
  const KeyAction action = TranslateKeyDown(key, modifiers);
  // Overwritten on every press, repeats included, and not cleared by Text, so one press governs
  // all text up to the next.
  textSuppressed_ = action.kind != KeyAction::Kind::Text;
  return action;
}

std::vector<Keystroke> WindowKeyboard::Text(const char* utf8) {
  // An empty result also tells the front end that no input was delivered, so its wait goes on.
  if (textSuppressed_) return {};
  return TranslateText(utf8);
}

}  // namespace platform
