/*
 * Turns a key press and its modifiers into what it means to a PC program: a keystroke code, a
 * break, a platform command, a fullscreen toggle, text or nothing. TranslateKey tries the
 * platform's own combinations first, then function keys, cursor keys and the rest; the first match
 * wins, so the order of the steps settles overlaps. A press answered with Text carries no code:
 * the typed characters go through TranslateText instead. Both work from constant tables and keep
 * nothing between calls.
 */
#include "platform/display/key_table.h"

#include <array>
#include <optional>

#include "platform/keyboard/pc_charset.h"

namespace platform {
namespace {

// The PC scan codes of the letter keys, a to z.
constexpr std::array<std::uint8_t, 26> LetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// There is no column for Shift: a shifted cursor key gives the same code as a plain one.
struct CursorKey {
  KeyName key;
  KeyName keypad;  // The same key on the keypad with Num Lock off.
  std::uint8_t plain, ctrl, alt;
};

// Left gives 75, Ctrl+Left 115 and Alt+Left 155, each as an extended code.
constexpr std::array<CursorKey, 10> CursorKeys = {{
    {KeyName::Home, KeyName::Keypad7, 71, 119, 151},       {KeyName::Up, KeyName::Keypad8, 72, 141, 152},
    {KeyName::PageUp, KeyName::Keypad9, 73, 132, 153},     {KeyName::Left, KeyName::Keypad4, 75, 115, 155},
    {KeyName::Right, KeyName::Keypad6, 77, 116, 157},      {KeyName::End, KeyName::Keypad1, 79, 117, 159},
    {KeyName::Down, KeyName::Keypad2, 80, 145, 160},       {KeyName::PageDown, KeyName::Keypad3, 81, 118, 161},
    {KeyName::Insert, KeyName::Keypad0, 82, 146, 162},     {KeyName::Delete, KeyName::KeypadPeriod, 83, 147, 163},
}};

KeyAction Key(Keystroke key) { return {KeyAction::Kind::Key, key}; }
KeyAction Command(PlatformCommand command) { return {KeyAction::Kind::Command, {}, command}; }
KeyAction Of(KeyAction::Kind kind) { return {kind, {}}; }

// Where a key falls in a run of the enumeration (F1..F12, A..Z, Digit0..Digit9), or -1.
int IndexIn(KeyName key, KeyName first, KeyName last) {
  // Works only while the enumerators of a run stay consecutive and in order.
  if (key < first || key > last) return -1;
  return static_cast<int>(key) - static_cast<int>(first);
}

// Takes 1 to 12. With several modifiers held, Alt beats Ctrl and Ctrl beats Shift.
std::uint8_t FunctionKeyScan(int number, bool shift, bool ctrl, bool alt) {
  if (number <= 10) {
    const std::uint8_t first = alt ? scan::AltF1 : ctrl ? scan::CtrlF1 : shift ? scan::ShiftF1 : scan::F1;
    // F1 to F10 have consecutive codes in each set, so F5 is the set's first code plus 4.
    return static_cast<std::uint8_t>(first + number - 1);
  }
  // F11 and F12 do not continue those runs, so they are named one by one.
  const bool f11 = number == 11;
  if (alt) return f11 ? scan::AltF11 : scan::AltF12;
  if (ctrl) return f11 ? scan::CtrlF11 : scan::CtrlF12;
  if (shift) return f11 ? scan::ShiftF11 : scan::ShiftF12;
  return f11 ? scan::F11 : scan::F12;
}

// An empty result means the press belongs to the program. Ctrl and Alt together match nothing
// here.
std::optional<KeyAction> PlatformKey(KeyName key, bool ctrl, bool alt) {
  if (alt && !ctrl && (key == KeyName::Enter || key == KeyName::KeypadEnter)) {
    return Of(KeyAction::Kind::ToggleFullscreen);
  }
  if (alt && !ctrl && key == KeyName::Pause) return Command(PlatformCommand::TogglePause);
  if (ctrl && !alt) {
    if (key == KeyName::F5) return Command(PlatformCommand::Screenshot);
    if (key == KeyName::F11) return Command(PlatformCommand::SlowDown);
    if (key == KeyName::F12) return Command(PlatformCommand::SpeedUp);
    // Without this, Ctrl+C would reach the letter keys and become character 3.
    if (key == KeyName::Pause || key == KeyName::ScrollLock || key == KeyName::C) return Of(KeyAction::Kind::Break);
  }
  return std::nullopt;
}

}  // namespace

KeyAction TranslateKey(KeyName key, KeyModifiers modifiers) {
  const bool shift = modifiers.shift;
  const bool ctrl = modifiers.ctrl;
  // AltGr types characters on many layouts; only a plain Alt makes Alt combinations.
  const bool alt = modifiers.alt && !modifiers.altGr;

  // Has to come first: further down, Alt+Enter would give 13 and Ctrl+F5 a scan code.
  if (auto action = PlatformKey(key, ctrl, alt)) return *action;

  if (const int index = IndexIn(key, KeyName::F1, KeyName::F12); index >= 0) {
    return Key(Keystroke::Extended(FunctionKeyScan(index + 1, shift, ctrl, alt)));
  }
  for (const CursorKey& cursor : CursorKeys) {
    // With Num Lock on, a keypad digit matches no row and, without Ctrl or Alt, ends as Text.
    if (key == cursor.key || (key == cursor.keypad && !modifiers.numLock)) {
      if (ctrl && alt) return Of(KeyAction::Kind::Ignored);
      return Key(Keystroke::Extended(alt ? cursor.alt : ctrl ? cursor.ctrl : cursor.plain));
    }
  }

  // Function keys have already returned, so Ctrl+Alt+F1 still gives its Alt code.
  if (ctrl && alt) return Of(KeyAction::Kind::Ignored);
  switch (key) {
    case KeyName::Enter:
    case KeyName::KeypadEnter: return Key(Keystroke::Character(ctrl ? 10 : 13));
    case KeyName::Escape: return Key(Keystroke::Character(27));
    case KeyName::Backspace: return Key(Keystroke::Character(ctrl ? 127 : 8));
    case KeyName::Tab: return shift ? Key(Keystroke::Extended(15)) : Key(Keystroke::Character(9));
    default: break;
  }
  if (const int letter = IndexIn(key, KeyName::A, KeyName::Z); letter >= 0) {
    // Alt+A gives extended 30, Ctrl+A character 1 and Ctrl+Z character 26. Other letters fall
    // through to Text.
    if (alt) return Key(Keystroke::Extended(LetterScan[static_cast<std::size_t>(letter)]));
    if (ctrl) return Key(Keystroke::Character(static_cast<std::uint8_t>(letter + 1)));
  }
  if (const int digit = IndexIn(key, KeyName::Digit0, KeyName::Digit9); alt && digit >= 0) {
    // Alt+1..Alt+9 are 120..128, Alt+0 is 129.
    return Key(Keystroke::Extended(static_cast<std::uint8_t>(digit == 0 ? 129 : 119 + digit)));
  }
  if (ctrl || alt) return Of(KeyAction::Kind::Ignored);
  return Of(KeyAction::Kind::Text);
}

// Malformed bytes and characters without a PC code are dropped, so the result can be shorter than
// the text, or empty.
std::vector<Keystroke> TranslateText(std::string_view utf8) {
  std::vector<Keystroke> keys;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte's top bits give the length: 0xC3 shifted right by 5 is 6, so two bytes. 0
    // marks a byte that cannot start a character.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > utf8.size()) {
      ++i;  // A stray continuation byte or a cut sequence: skip it.
      continue;
    }
    // The mask removes the length bits. For C3 A9, 0xC3 & 0x1F is 3, and the loop adds six bits to
    // make 0xE9.
    char32_t character = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) valid = false;
      character = (character << 6) | (next & 0x3F);
    }
    // After a bad sequence only the lead byte is skipped, so in E2 41 42 the A and B still come
    // through.
    i += valid ? static_cast<std::size_t>(length) : 1;
    if (!valid) continue;
    if (const auto code = PcCodeFor(character)) keys.push_back(Keystroke::Character(*code));
  }
  return keys;
}

}  // namespace platform
