// One row per key with its codes alone, with Shift, with Ctrl and with Alt, as an enhanced PC
// keyboard gives them. Shift counts only on its own: Ctrl+Shift+A is Ctrl+A, Alt+Shift+F1 is
// Alt+F1. With Ctrl and Alt both held, only the function keys give codes, their Alt codes.
#include "platform/keyboard/pc_keyboard.h"

#include <array>

#include "platform/keyboard/pc_charset.h"
#include "platform/keyboard/platform_keys.h"
#include "platform/keyboard/utf8.h"

namespace platform {
namespace {

// One cell of the table: no code (the key types text, or the combination gives nothing), a
// character code, or a two-code key.
struct Code {
  enum class Form : std::uint8_t { None, Character, Extended };
  Form form = Form::None;
  std::uint8_t value = 0;
};

constexpr Code No{};
constexpr Code Ch(std::uint8_t code) { return {Code::Form::Character, code}; }
constexpr Code Ex(std::uint8_t scan) { return {Code::Form::Extended, scan}; }

struct KeyCodes {
  KeyName key;
  Code plain, shift, ctrl, alt;
};

using K = KeyName;
constexpr std::array<KeyCodes, 80> Table = {{
    // Letters type text alone and with Shift; Alt gives the key's scan code.
    {K::A, No, No, Ch(1), Ex(30)},   {K::B, No, No, Ch(2), Ex(48)},   {K::C, No, No, Ch(3), Ex(46)},
    {K::D, No, No, Ch(4), Ex(32)},   {K::E, No, No, Ch(5), Ex(18)},   {K::F, No, No, Ch(6), Ex(33)},
    {K::G, No, No, Ch(7), Ex(34)},   {K::H, No, No, Ch(8), Ex(35)},   {K::I, No, No, Ch(9), Ex(23)},
    {K::J, No, No, Ch(10), Ex(36)},  {K::K, No, No, Ch(11), Ex(37)},  {K::L, No, No, Ch(12), Ex(38)},
    {K::M, No, No, Ch(13), Ex(50)},  {K::N, No, No, Ch(14), Ex(49)},  {K::O, No, No, Ch(15), Ex(24)},
    {K::P, No, No, Ch(16), Ex(25)},  {K::Q, No, No, Ch(17), Ex(16)},  {K::R, No, No, Ch(18), Ex(19)},
    {K::S, No, No, Ch(19), Ex(31)},  {K::T, No, No, Ch(20), Ex(20)},  {K::U, No, No, Ch(21), Ex(22)},
    {K::V, No, No, Ch(22), Ex(47)},  {K::W, No, No, Ch(23), Ex(17)},  {K::X, No, No, Ch(24), Ex(45)},
    {K::Y, No, No, Ch(25), Ex(21)},  {K::Z, No, No, Ch(26), Ex(44)},
    // The digit row: Ctrl+2 is the two-code Ctrl+@, Ctrl+6 the character 30.
    {K::Digit1, No, No, No, Ex(scan::Alt1)},      {K::Digit2, No, No, Ex(scan::CtrlAt), Ex(scan::Alt1 + 1)},
    {K::Digit3, No, No, No, Ex(scan::Alt1 + 2)},  {K::Digit4, No, No, No, Ex(scan::Alt1 + 3)},
    {K::Digit5, No, No, No, Ex(scan::Alt1 + 4)},  {K::Digit6, No, No, Ch(30), Ex(scan::Alt1 + 5)},
    {K::Digit7, No, No, No, Ex(scan::Alt1 + 6)},  {K::Digit8, No, No, No, Ex(scan::Alt1 + 7)},
    {K::Digit9, No, No, No, Ex(scan::Alt1 + 8)},  {K::Digit0, No, No, No, Ex(scan::Alt0)},
    {K::Minus, No, No, Ch(31), Ex(scan::AltMinus)}, {K::Equals, No, No, No, Ex(scan::AltEquals)},
    // The punctuation of the main block.
    {K::LeftBracket, No, No, Ch(27), Ex(26)}, {K::RightBracket, No, No, Ch(29), Ex(27)},
    {K::Backslash, No, No, Ch(28), Ex(43)},   {K::Semicolon, No, No, No, Ex(39)},
    {K::Apostrophe, No, No, No, Ex(40)},      {K::Grave, No, No, No, Ex(41)},
    {K::Comma, No, No, No, Ex(51)},           {K::Period, No, No, No, Ex(52)},
    {K::Slash, No, No, No, Ex(53)},
    // Editing keys. Alt+Enter is the platform's, so it has no code here.
    {K::Enter, Ch(13), Ch(13), Ch(10), No},          {K::KeypadEnter, Ch(13), Ch(13), Ch(10), No},
    {K::Escape, Ch(27), Ch(27), Ch(27), Ex(1)},      {K::Backspace, Ch(8), Ch(8), Ch(127), Ex(14)},
    {K::Tab, Ch(9), Ex(scan::ShiftTab), Ex(148), Ex(165)},
    // Function keys.
    {K::F1, Ex(scan::F1), Ex(scan::ShiftF1), Ex(scan::CtrlF1), Ex(scan::AltF1)},
    {K::F2, Ex(scan::F1 + 1), Ex(scan::ShiftF1 + 1), Ex(scan::CtrlF1 + 1), Ex(scan::AltF1 + 1)},
    {K::F3, Ex(scan::F1 + 2), Ex(scan::ShiftF1 + 2), Ex(scan::CtrlF1 + 2), Ex(scan::AltF1 + 2)},
    {K::F4, Ex(scan::F1 + 3), Ex(scan::ShiftF1 + 3), Ex(scan::CtrlF1 + 3), Ex(scan::AltF1 + 3)},
    {K::F5, Ex(scan::F1 + 4), Ex(scan::ShiftF1 + 4), Ex(scan::CtrlF1 + 4), Ex(scan::AltF1 + 4)},
    {K::F6, Ex(scan::F1 + 5), Ex(scan::ShiftF1 + 5), Ex(scan::CtrlF1 + 5), Ex(scan::AltF1 + 5)},
    {K::F7, Ex(scan::F1 + 6), Ex(scan::ShiftF1 + 6), Ex(scan::CtrlF1 + 6), Ex(scan::AltF1 + 6)},
    {K::F8, Ex(scan::F1 + 7), Ex(scan::ShiftF1 + 7), Ex(scan::CtrlF1 + 7), Ex(scan::AltF1 + 7)},
    {K::F9, Ex(scan::F1 + 8), Ex(scan::ShiftF1 + 8), Ex(scan::CtrlF1 + 8), Ex(scan::AltF1 + 8)},
    {K::F10, Ex(scan::F1 + 9), Ex(scan::ShiftF1 + 9), Ex(scan::CtrlF1 + 9), Ex(scan::AltF1 + 9)},
    {K::F11, Ex(scan::F11), Ex(scan::ShiftF11), Ex(scan::CtrlF11), Ex(scan::AltF11)},
    {K::F12, Ex(scan::F12), Ex(scan::ShiftF12), Ex(scan::CtrlF12), Ex(scan::AltF12)},
    // The cursor block: Shift changes nothing.
    {K::Home, Ex(scan::Home), Ex(scan::Home), Ex(scan::CtrlHome), Ex(151)},
    {K::Up, Ex(scan::Up), Ex(scan::Up), Ex(141), Ex(152)},
    {K::PageUp, Ex(scan::PageUp), Ex(scan::PageUp), Ex(132), Ex(153)},
    {K::Left, Ex(scan::Left), Ex(scan::Left), Ex(115), Ex(155)},
    {K::Right, Ex(scan::Right), Ex(scan::Right), Ex(116), Ex(157)},
    {K::End, Ex(scan::End), Ex(scan::End), Ex(117), Ex(159)},
    {K::Down, Ex(scan::Down), Ex(scan::Down), Ex(145), Ex(160)},
    {K::PageDown, Ex(scan::PageDown), Ex(scan::PageDown), Ex(118), Ex(161)},
    {K::Insert, Ex(scan::Insert), Ex(scan::Insert), Ex(146), Ex(162)},
    {K::Delete, Ex(scan::Delete), Ex(scan::Delete), Ex(147), Ex(163)},
}};

// The keypad's cursor block is the cursor block while Num Lock is off; with it on it types digits.
KeyName WithoutNumLock(KeyName key) {
  switch (key) {
    case K::Keypad7: return K::Home;
    case K::Keypad8: return K::Up;
    case K::Keypad9: return K::PageUp;
    case K::Keypad4: return K::Left;
    case K::Keypad6: return K::Right;
    case K::Keypad1: return K::End;
    case K::Keypad2: return K::Down;
    case K::Keypad3: return K::PageDown;
    case K::Keypad0: return K::Insert;
    case K::KeypadPeriod: return K::Delete;
    default: return key;
  }
}

bool IsFunctionKey(KeyName key) { return key >= K::F1 && key <= K::F12; }

const KeyCodes* RowOf(KeyName key) {
  for (const KeyCodes& row : Table) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

}  // namespace

KeyAction TranslateKey(KeyName key, KeyModifiers modifiers) {
  const bool ctrl = modifiers.ctrl;
  // AltGr types characters on many layouts; only a plain Alt makes Alt combinations.
  const bool alt = modifiers.alt && !modifiers.altGr;
  if (auto action = PlatformKey(key, ctrl, alt)) return *action;

  const KeyAction none = KeyAction::Of(ctrl || alt ? KeyAction::Kind::Ignored : KeyAction::Kind::Text);
  const KeyName unlocked = modifiers.numLock ? key : WithoutNumLock(key);
  const KeyCodes* row = RowOf(unlocked);
  if (!row || (ctrl && alt && !IsFunctionKey(unlocked))) return none;
  const Code code = alt ? row->alt : ctrl ? row->ctrl : modifiers.shift ? row->shift : row->plain;
  switch (code.form) {
    case Code::Form::None: return none;
    case Code::Form::Character: return KeyAction::Pressed(Keystroke::Character(code.value));
    case Code::Form::Extended: return KeyAction::Pressed(Keystroke::Extended(code.value));
  }
  return none;
}

std::vector<Keystroke> TranslateText(std::string_view utf8) {
  std::vector<Keystroke> keys;
  for (const char32_t character : DecodeUtf8(utf8)) {
    if (const auto code = PcCodeFor(character)) keys.push_back(Keystroke::Character(*code));
  }
  return keys;
}

}  // namespace platform
