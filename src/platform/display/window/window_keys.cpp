#include "platform/display/window/window_keys.h"

#include <array>
#include <optional>

#include "platform/keyboard/pc_charset.h"

namespace platform {
namespace {

// The PC scan codes of the letter keys, a to z.
constexpr std::array<std::uint8_t, 26> LetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

struct CursorKey {
  SDL_Keycode key;
  SDL_Keycode keypad;  // The same key on the keypad with Num Lock off.
  std::uint8_t plain, ctrl, alt;
};

constexpr std::array<CursorKey, 10> CursorKeys = {{
    {SDLK_HOME, SDLK_KP_7, 71, 119, 151},     {SDLK_UP, SDLK_KP_8, 72, 141, 152},
    {SDLK_PAGEUP, SDLK_KP_9, 73, 132, 153},   {SDLK_LEFT, SDLK_KP_4, 75, 115, 155},
    {SDLK_RIGHT, SDLK_KP_6, 77, 116, 157},    {SDLK_END, SDLK_KP_1, 79, 117, 159},
    {SDLK_DOWN, SDLK_KP_2, 80, 145, 160},     {SDLK_PAGEDOWN, SDLK_KP_3, 81, 118, 161},
    {SDLK_INSERT, SDLK_KP_0, 82, 146, 162},   {SDLK_DELETE, SDLK_KP_PERIOD, 83, 147, 163},
}};

KeyAction Key(Keystroke key) { return {KeyAction::Kind::Key, key}; }
KeyAction Command(PlatformCommand command) { return {KeyAction::Kind::Command, {}, command}; }
KeyAction Of(KeyAction::Kind kind) { return {kind, {}}; }

// F1..F12 as 1..12, or 0.
int FunctionKeyNumber(SDL_Keycode key) {
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<int>(key - SDLK_F1) + 1;
  return 0;
}

std::uint8_t FunctionKeyScan(int number, bool shift, bool ctrl, bool alt) {
  if (number <= 10) {
    const std::uint8_t first = alt ? scan::AltF1 : ctrl ? scan::CtrlF1 : shift ? scan::ShiftF1 : scan::F1;
    return static_cast<std::uint8_t>(first + number - 1);
  }
  const bool f11 = number == 11;
  if (alt) return f11 ? scan::AltF11 : scan::AltF12;
  if (ctrl) return f11 ? scan::CtrlF11 : scan::CtrlF12;
  if (shift) return f11 ? scan::ShiftF11 : scan::ShiftF12;
  return f11 ? scan::F11 : scan::F12;
}

std::optional<KeyAction> PlatformKey(SDL_Keycode key, bool ctrl, bool alt) {
  if (alt && !ctrl && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) return Of(KeyAction::Kind::ToggleFullscreen);
  if (alt && !ctrl && key == SDLK_PAUSE) return Command(PlatformCommand::TogglePause);
  if (ctrl && !alt) {
    if (key == SDLK_F5) return Command(PlatformCommand::Screenshot);
    if (key == SDLK_F11) return Command(PlatformCommand::SlowDown);
    if (key == SDLK_F12) return Command(PlatformCommand::SpeedUp);
    if (key == SDLK_PAUSE || key == SDLK_SCROLLLOCK || key == SDLK_c) return Of(KeyAction::Kind::Break);
  }
  return std::nullopt;
}

}  // namespace

KeyAction TranslateKeyDown(SDL_Keycode key, Uint16 modifiers) {
  const bool shift = modifiers & KMOD_SHIFT;
  const bool ctrl = modifiers & KMOD_CTRL;
  // AltGr types characters on many layouts; only a plain Alt makes Alt combinations.
  const bool alt = (modifiers & KMOD_ALT) && !(modifiers & KMOD_MODE);
  const bool numLock = modifiers & KMOD_NUM;

  if (auto action = PlatformKey(key, ctrl, alt)) return *action;

  if (const int number = FunctionKeyNumber(key)) {
    return Key(Keystroke::Extended(FunctionKeyScan(number, shift, ctrl, alt)));
  }
  for (const CursorKey& cursor : CursorKeys) {
    if (key == cursor.key || (key == cursor.keypad && !numLock)) {
      if (ctrl && alt) return Of(KeyAction::Kind::Ignored);
      return Key(Keystroke::Extended(alt ? cursor.alt : ctrl ? cursor.ctrl : cursor.plain));
    }
  }

  if (ctrl && alt) return Of(KeyAction::Kind::Ignored);
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key(Keystroke::Character(ctrl ? 10 : 13));
    case SDLK_ESCAPE: return Key(Keystroke::Character(27));
    case SDLK_BACKSPACE: return Key(Keystroke::Character(ctrl ? 127 : 8));
    case SDLK_TAB: return shift ? Key(Keystroke::Extended(15)) : Key(Keystroke::Character(9));
    default: break;
  }
  if (key >= SDLK_a && key <= SDLK_z) {
    const auto index = static_cast<std::size_t>(key - SDLK_a);
    if (alt) return Key(Keystroke::Extended(LetterScan[index]));
    if (ctrl) return Key(Keystroke::Character(static_cast<std::uint8_t>(index + 1)));
  }
  if (alt && key >= SDLK_0 && key <= SDLK_9) {
    // Alt+1..Alt+9 are 120..128, Alt+0 is 129.
    const int digit = static_cast<int>(key - SDLK_0);
    return Key(Keystroke::Extended(static_cast<std::uint8_t>(digit == 0 ? 129 : 119 + digit)));
  }
  if (ctrl || alt) return Of(KeyAction::Kind::Ignored);
  return Of(KeyAction::Kind::Text);
}

std::vector<Keystroke> TranslateText(std::string_view utf8) {
  std::vector<Keystroke> keys;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > utf8.size()) {
      ++i;  // A stray continuation byte or a cut sequence: skip it.
      continue;
    }
    char32_t character = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) valid = false;
      character = (character << 6) | (next & 0x3F);
    }
    i += valid ? static_cast<std::size_t>(length) : 1;
    if (!valid) continue;
    if (const auto code = PcCodeFor(character)) keys.push_back(Keystroke::Character(*code));
  }
  return keys;
}

}  // namespace platform
