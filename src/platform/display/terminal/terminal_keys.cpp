// A small state machine over the ECMA-48 sequence forms that terminals use for keys, covering the
// xterm, VT220, rxvt, Linux console, tmux and screen families. It only names keys and modifiers;
// the PC codes come from the keyboard's one table.
#include "platform/display/terminal/terminal_keys.h"

#include <array>
#include <charconv>
#include <optional>

#include "platform/keyboard/pc_charset.h"
#include "platform/keyboard/pc_keyboard.h"

namespace platform {
namespace {

constexpr std::uint8_t EscapeByte = 0x1B;
constexpr std::size_t MaxParameterBytes = 16;

// Modifiers as xterm numbers them: the parameter is 1 + the sum of these bits.
constexpr int ShiftBit = 1, AltBit = 2, CtrlBit = 4;

KeyModifiers ModifiersOf(int bits) {
  return {.shift = (bits & ShiftBit) != 0, .ctrl = (bits & CtrlBit) != 0, .alt = (bits & AltBit) != 0};
}

TerminalInput Press(KeyName key, int bits) { return TerminalInput::Press(key, ModifiersOf(bits)); }

KeyName Shifted(KeyName first, int by) { return static_cast<KeyName>(static_cast<int>(first) + by); }

KeyName FunctionKey(int number) { return Shifted(KeyName::F1, number - 1); }  // F1..F12.

// The control bytes that raw mode passes on, as the keys that make them.
TerminalInput ControlKey(std::uint8_t byte) {
  constexpr KeyModifiers Ctrl{.ctrl = true};
  switch (byte) {
    case 0x00: return TerminalInput::Press(KeyName::Digit2, Ctrl);  // Ctrl+@, Ctrl+2, Ctrl+Space.
    case 0x08: return TerminalInput::Press(KeyName::Backspace);     // Backspace as some terminals send it.
    case 0x09: return TerminalInput::Press(KeyName::Tab);
    case 0x0D: return TerminalInput::Press(KeyName::Enter);
    case 0x1C: return TerminalInput::Press(KeyName::Backslash, Ctrl);
    case 0x1D: return TerminalInput::Press(KeyName::RightBracket, Ctrl);
    case 0x1E: return TerminalInput::Press(KeyName::Digit6, Ctrl);
    case 0x1F: return TerminalInput::Press(KeyName::Minus, Ctrl);
    case 0x7F: return TerminalInput::Press(KeyName::Backspace);  // Backspace as most terminals send it.
    default: return TerminalInput::Press(Shifted(KeyName::A, byte - 1), Ctrl);  // Ctrl+A..Ctrl+Z.
  }
}

// The final letters shared by CSI and SS3 for the cursor keys.
std::optional<KeyName> CursorFinal(char final) {
  switch (final) {
    case 'A': return KeyName::Up;
    case 'B': return KeyName::Down;
    case 'C': return KeyName::Right;
    case 'D': return KeyName::Left;
    case 'H': return KeyName::Home;
    case 'F': return KeyName::End;
    default: return std::nullopt;
  }
}

std::optional<KeyName> FunctionFinal(char final) {  // xterm's F1..F4: P Q R S.
  if (final >= 'P' && final <= 'S') return FunctionKey(final - 'P' + 1);
  return std::nullopt;
}

std::optional<KeyName> CursorOrFunctionFinal(char final) {
  if (const auto cursor = CursorFinal(final)) return cursor;
  return FunctionFinal(final);
}

// rxvt's Shift+arrows (CSI a..d) and Ctrl+arrows (SS3 a..d).
std::optional<KeyName> RxvtArrowFinal(char final) {
  switch (final) {
    case 'a': return KeyName::Up;
    case 'b': return KeyName::Down;
    case 'c': return KeyName::Right;
    case 'd': return KeyName::Left;
    default: return std::nullopt;
  }
}

// The keypad in application mode, as the characters its keys carry; Enter as the keypad's Enter.
std::optional<TerminalInput> KeypadFinal(char final) {
  if (final >= 'p' && final <= 'y') return TerminalInput::Typed(static_cast<char32_t>('0' + (final - 'p')));
  switch (final) {
    case 'M': return TerminalInput::Press(KeyName::KeypadEnter);
    case 'j': return TerminalInput::Typed('*');
    case 'k': return TerminalInput::Typed('+');
    case 'l': return TerminalInput::Typed(',');
    case 'm': return TerminalInput::Typed('-');
    case 'n': return TerminalInput::Typed('.');
    case 'o': return TerminalInput::Typed('/');
    case 'X': return TerminalInput::Typed('=');
    default: return std::nullopt;
  }
}

// Splits "n;m" into numbers; empty fields are absent. Fails on anything but digits and ';'.
bool ParseNumbers(std::string_view text, std::array<std::optional<int>, 2>& numbers, std::size_t& count) {
  count = 0;
  if (text.empty()) return true;
  for (;;) {
    const std::size_t end = std::min(text.find(';'), text.size());
    const std::string_view field = text.substr(0, end);
    if (count == numbers.size()) return false;
    if (!field.empty()) {
      int value = 0;
      const auto [rest, error] = std::from_chars(field.data(), field.data() + field.size(), value);
      if (error != std::errc() || rest != field.data() + field.size()) return false;
      numbers[count] = value;
    }
    ++count;
    if (end == text.size()) return true;
    text.remove_prefix(end + 1);
  }
}

// xterm's modifier parameter 1..16 as bits; nullopt for anything else.
std::optional<int> ModifierBits(std::optional<int> parameter) {
  const int value = parameter.value_or(1);
  if (value < 1 || value > 16) return std::nullopt;
  return (value - 1) & (ShiftBit | AltBit | CtrlBit);
}

std::optional<TerminalInput> TildeKey(int number, int modifiers, KeyDecoder::Family family) {
  switch (number) {
    case 1: case 7: return Press(KeyName::Home, modifiers);
    case 2: return Press(KeyName::Insert, modifiers);
    case 3: return Press(KeyName::Delete, modifiers);
    case 4: case 8: return Press(KeyName::End, modifiers);
    case 5: return Press(KeyName::PageUp, modifiers);
    case 6: return Press(KeyName::PageDown, modifiers);
    default: break;
  }
  if (number >= 11 && number <= 15) return Press(FunctionKey(number - 10), modifiers);
  if (number >= 17 && number <= 21) return Press(FunctionKey(number - 11), modifiers);
  if (number == 23 || number == 24) return Press(FunctionKey(number - 12), modifiers);
  // The VT220's F13..F20, which rxvt sends for Shift+F3..F10 and the Linux console for Shift+F1..F8.
  constexpr std::array<int, 8> UpperKeys = {25, 26, 28, 29, 31, 32, 33, 34};
  for (std::size_t i = 0; i < UpperKeys.size(); ++i) {
    if (UpperKeys[i] != number) continue;
    const int first = family == KeyDecoder::Family::LinuxConsole ? 1 : 3;
    return Press(FunctionKey(first + static_cast<int>(i)), modifiers | ShiftBit);
  }
  return std::nullopt;
}

}  // namespace

KeyAction TranslateTerminalInput(const TerminalInput& input) {
  if (input.key != KeyName::Other) {
    const KeyAction action = TranslateKey(input.key, input.modifiers);
    // The decoder names only keys that make codes; a typing key comes as its character instead.
    return action.kind == KeyAction::Kind::Text ? KeyAction::Of(KeyAction::Kind::Ignored) : action;
  }
  if (const auto code = PcCodeFor(input.character)) return KeyAction::Pressed(Keystroke::Character(*code));
  return KeyAction::Of(KeyAction::Kind::Ignored);
}

void KeyDecoder::Feed(std::string_view bytes, std::vector<TerminalInput>& out) {
  for (const char c : bytes) Byte(static_cast<std::uint8_t>(c), out);
}

void KeyDecoder::Expire(std::vector<TerminalInput>& out) {
  if (state_ == State::Escape) {
    if (escapeDoubled_) out.push_back(TerminalInput::Press(KeyName::Escape));
    out.push_back(TerminalInput::Press(KeyName::Escape));
  } else if (state_ == State::Ss3 && parameters_.empty() && !overflow_) {
    if (altPrefix_) out.push_back(TerminalInput::Press(KeyName::Escape));
    out.push_back(Press(KeyName::O, AltBit | ShiftBit));  // ESC O alone was Alt+Shift+O.
  }
  Reset();
}

void KeyDecoder::Reset() {
  state_ = State::Ground;
  escapeDoubled_ = false;
  altPrefix_ = false;
  overflow_ = false;
  parameters_.clear();
}

void KeyDecoder::Byte(std::uint8_t byte, std::vector<TerminalInput>& out) {
  switch (state_) {
    case State::Ground: Ground(byte, out); return;
    case State::Escape: Escape(byte, out); return;
    case State::Csi: Csi(byte, out); return;
    case State::Ss3: Ss3(byte, out); return;
    case State::Utf8: Utf8(byte, out); return;
    case State::LinuxFunction:
      // The Linux console's F1..F5: ESC [ [ A..E.
      if (byte >= 0x40 && byte <= 0x7E) {
        if (byte >= 'A' && byte <= 'E') out.push_back(Press(FunctionKey(byte - 'A' + 1), altPrefix_ ? AltBit : 0));
        Reset();
      } else {
        Reset();
        Ground(byte, out);
      }
      return;
    case State::String:
      // A string the terminal sent (OSC, APC) ends with BEL or ESC \; all of it is dropped.
      if (byte == 0x07) Reset();
      else if (byte == EscapeByte) state_ = State::StringEscape;
      return;
    case State::StringEscape:
      if (byte == '\\') {
        Reset();
      } else {
        Reset();
        state_ = State::Escape;
        Escape(byte, out);
      }
      return;
  }
}

void KeyDecoder::Ground(std::uint8_t byte, std::vector<TerminalInput>& out) {
  if (byte == EscapeByte) {
    state_ = State::Escape;
  } else if (byte < 0x20 || byte == 0x7F) {
    out.push_back(ControlKey(byte));  // Enter, Tab, Backspace, and Ctrl with a key (Ctrl+C too).
  } else if (byte < 0x80) {
    out.push_back(TerminalInput::Typed(byte));
  } else {
    StartUtf8(byte);
  }
}

void KeyDecoder::StartUtf8(std::uint8_t lead) {
  utf8_.Reset();
  if (utf8_.Feed(lead) == Utf8Decoder::Step::Incomplete) {
    state_ = State::Utf8;
  } else {
    Reset();  // A stray continuation byte or an impossible lead byte.
  }
}

void KeyDecoder::Utf8(std::uint8_t byte, std::vector<TerminalInput>& out) {
  const Utf8Decoder::Step step = utf8_.Feed(byte);
  if (step == Utf8Decoder::Step::Incomplete) return;
  const bool withAlt = altPrefix_;
  Reset();
  if (step == Utf8Decoder::Step::Invalid) {
    if (utf8_.Reread()) Ground(byte, out);  // The character broke off: read this byte afresh.
    return;
  }
  if (!withAlt) out.push_back(TerminalInput::Typed(utf8_.Character()));
}

void KeyDecoder::Escape(std::uint8_t byte, std::vector<TerminalInput>& out) {
  switch (byte) {
    case '[':
      state_ = State::Csi;
      altPrefix_ = escapeDoubled_;
      return;
    case 'O':
      state_ = State::Ss3;
      altPrefix_ = escapeDoubled_;
      return;
    case ']':
    case '_':
      if (escapeDoubled_) out.push_back(TerminalInput::Press(KeyName::Escape));
      Reset();
      state_ = State::String;
      return;
    case EscapeByte:
      if (escapeDoubled_) out.push_back(TerminalInput::Press(KeyName::Escape));
      escapeDoubled_ = true;
      return;
    default:
      break;
  }
  if (escapeDoubled_) {
    // ESC ESC x: the first was the Esc key; the second prefixes x.
    out.push_back(TerminalInput::Press(KeyName::Escape));
    escapeDoubled_ = false;
  }
  if (byte < 0x20 || byte == 0x7F) {
    out.push_back(TerminalInput::Press(KeyName::Escape));  // Esc, then a control key on its own.
    Reset();
    Ground(byte, out);
    return;
  }
  if (byte >= 0x80) {
    StartUtf8(byte);
    altPrefix_ = state_ == State::Utf8;  // Alt with a character outside ASCII: dropped whole.
    return;
  }
  Reset();
  // Alt with a key of the main block; Alt with any other character has no PC code and is dropped.
  if (const KeyName key = KeyNameOfCharacter(byte); key != KeyName::Other) {
    const bool upper = byte >= 'A' && byte <= 'Z';
    out.push_back(Press(key, AltBit | (upper ? ShiftBit : 0)));
  }
}

void KeyDecoder::Csi(std::uint8_t byte, std::vector<TerminalInput>& out) {
  if (byte == '[' && parameters_.empty() && !overflow_) {
    state_ = State::LinuxFunction;
    return;
  }
  // rxvt ends Shift+key sequences with '$', which ECMA-48 counts as an intermediate byte.
  if ((byte >= 0x40 && byte <= 0x7E) || byte == '$') {
    FinishCsi(static_cast<char>(byte), out);
    return;
  }
  if (byte >= 0x20 && byte <= 0x3F) {
    if (parameters_.size() == MaxParameterBytes) overflow_ = true;
    else parameters_.push_back(static_cast<char>(byte));
    return;
  }
  Reset();  // Broken off by a control byte: drop what came so far and read this byte afresh.
  Ground(byte, out);
}

void KeyDecoder::Ss3(std::uint8_t byte, std::vector<TerminalInput>& out) {
  if (byte >= 0x40 && byte <= 0x7E) {
    FinishSs3(static_cast<char>(byte), out);
    return;
  }
  if (byte >= 0x20 && byte <= 0x3F) {
    if (parameters_.size() == MaxParameterBytes) overflow_ = true;
    else parameters_.push_back(static_cast<char>(byte));
    return;
  }
  Reset();
  Ground(byte, out);
}

void KeyDecoder::FinishCsi(char final, std::vector<TerminalInput>& out) {
  const int alt = altPrefix_ ? AltBit : 0;
  std::array<std::optional<int>, 2> numbers;
  std::size_t count = 0;
  const bool parsed = !overflow_ && ParseNumbers(parameters_, numbers, count);
  Reset();
  if (!parsed) return;  // Private markers, intermediates, three or more fields: not a key we know.

  if (const auto key = CursorOrFunctionFinal(final)) {
    if (const auto bits = ModifierBits(numbers[1])) out.push_back(Press(*key, *bits | alt));
    return;
  }
  if (const auto arrow = RxvtArrowFinal(final)) {
    if (count == 0) out.push_back(Press(*arrow, ShiftBit | alt));
    return;
  }
  if (final == 'Z') {
    if (count == 0) out.push_back(Press(KeyName::Tab, ShiftBit));
    return;
  }
  int modifiers = 0;
  switch (final) {
    case '~': {
      const auto bits = ModifierBits(numbers[1]);
      if (!bits) return;
      modifiers = *bits;
      break;
    }
    case '$': modifiers = ShiftBit; break;           // rxvt.
    case '^': modifiers = CtrlBit; break;            // rxvt.
    case '@': modifiers = CtrlBit | ShiftBit; break;  // rxvt.
    default: return;
  }
  if (final != '~' && count > 1) return;
  if (!numbers[0]) return;
  if (const auto key = TildeKey(*numbers[0], modifiers | alt, family_)) out.push_back(*key);
}

void KeyDecoder::FinishSs3(char final, std::vector<TerminalInput>& out) {
  const int alt = altPrefix_ ? AltBit : 0;
  // Some terminals put the modifier in SS3 itself: ESC O 5 P.
  std::optional<int> modifierParameter;
  bool parsed = !overflow_;
  if (parsed && !parameters_.empty()) {
    std::array<std::optional<int>, 2> numbers;
    std::size_t count = 0;
    parsed = ParseNumbers(parameters_, numbers, count) && count == 1;
    modifierParameter = numbers[0];
  }
  const bool plain = parameters_.empty();
  Reset();
  if (!parsed) return;
  const auto bits = ModifierBits(modifierParameter);
  if (!bits) return;

  if (const auto key = CursorOrFunctionFinal(final)) out.push_back(Press(*key, *bits | alt));
  else if (const auto arrow = RxvtArrowFinal(final); arrow && plain) out.push_back(Press(*arrow, CtrlBit | alt));
  else if (const auto keypad = KeypadFinal(final); keypad && plain && !alt) out.push_back(*keypad);
}

}  // namespace platform
