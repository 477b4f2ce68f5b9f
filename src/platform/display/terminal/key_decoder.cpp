// A small state machine over the ECMA-48 sequence forms that terminals use for keys, with the
// key tables of the xterm, VT220, rxvt, Linux console, tmux and screen families.
#include "platform/display/terminal/key_decoder.h"

#include <array>
#include <charconv>
#include <optional>

#include "platform/keyboard/pc_charset.h"

namespace platform {
namespace {

constexpr std::uint8_t EscapeByte = 0x1B;
constexpr std::size_t MaxParameterBytes = 16;

// The scan codes a PC gives for Alt with the letters A..Z.
constexpr std::array<std::uint8_t, 26> AltLetterScans = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                         49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
constexpr std::uint8_t AltDigitOneScan = 120;  // Alt+1..9 are 120..128, Alt+0 is 129.
constexpr std::uint8_t AltMinusScan = 130, AltEqualsScan = 131;
constexpr std::uint8_t ShiftTabScan = 15;
constexpr std::uint8_t CtrlAtScan = 3;  // Ctrl+@ (Ctrl+2, Ctrl+Space) arrives as byte 0.

// Modifiers as xterm numbers them: the parameter is 1 + the sum of these bits.
constexpr int ShiftBit = 1, AltBit = 2, CtrlBit = 4;

enum class CursorKey { Home, Up, PageUp, Left, Right, End, Down, PageDown, Insert, Delete };

struct CursorScans {
  std::uint8_t plain, ctrl, alt;
};
constexpr std::array<CursorScans, 10> CursorTable = {{
    {scan::Home, 119, 151},
    {scan::Up, 141, 152},
    {scan::PageUp, 132, 153},
    {scan::Left, 115, 155},
    {scan::Right, 116, 157},
    {scan::End, 117, 159},
    {scan::Down, 145, 160},
    {scan::PageDown, 118, 161},
    {scan::Insert, 146, 162},
    {scan::Delete, 147, 163},
}};

Keystroke CursorKeystroke(CursorKey key, int modifiers) {
  const CursorScans& scans = CursorTable[static_cast<std::size_t>(key)];
  if (modifiers & CtrlBit) return Keystroke::Extended(scans.ctrl);
  if (modifiers & AltBit) return Keystroke::Extended(scans.alt);
  return Keystroke::Extended(scans.plain);  // Shift leaves the cursor block unchanged on a PC.
}

// F1..F12; Ctrl wins over Alt, Alt over Shift, as no PC code combines them.
Keystroke FunctionKeystroke(int number, int modifiers) {
  const bool low = number <= 10;
  const auto pick = [&](std::uint8_t first, std::uint8_t f11) {
    return Keystroke::Extended(static_cast<std::uint8_t>(low ? first + number - 1 : f11 + number - 11));
  };
  if (modifiers & CtrlBit) return pick(scan::CtrlF1, scan::CtrlF11);
  if (modifiers & AltBit) return pick(scan::AltF1, scan::AltF11);
  if (modifiers & ShiftBit) return pick(scan::ShiftF1, scan::ShiftF11);
  return pick(scan::F1, scan::F11);
}

// The final letters shared by CSI and SS3 for the cursor keys.
std::optional<CursorKey> CursorFinal(char final) {
  switch (final) {
    case 'A': return CursorKey::Up;
    case 'B': return CursorKey::Down;
    case 'C': return CursorKey::Right;
    case 'D': return CursorKey::Left;
    case 'H': return CursorKey::Home;
    case 'F': return CursorKey::End;
    default: return std::nullopt;
  }
}

std::optional<int> FunctionFinal(char final) {  // xterm's F1..F4: P Q R S.
  if (final >= 'P' && final <= 'S') return final - 'P' + 1;
  return std::nullopt;
}

// rxvt's Shift+arrows (CSI a..d) and Ctrl+arrows (SS3 a..d).
std::optional<CursorKey> RxvtArrowFinal(char final) {
  switch (final) {
    case 'a': return CursorKey::Up;
    case 'b': return CursorKey::Down;
    case 'c': return CursorKey::Right;
    case 'd': return CursorKey::Left;
    default: return std::nullopt;
  }
}

// The keypad in application mode, as the characters its keys carry.
std::optional<std::uint8_t> KeypadFinal(char final) {
  if (final >= 'p' && final <= 'y') return static_cast<std::uint8_t>('0' + (final - 'p'));
  switch (final) {
    case 'M': return 13;
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    case 'X': return '=';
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

std::optional<Keystroke> TildeKey(int number, int modifiers, KeyDecoder::Family family) {
  switch (number) {
    case 1: case 7: return CursorKeystroke(CursorKey::Home, modifiers);
    case 2: return CursorKeystroke(CursorKey::Insert, modifiers);
    case 3: return CursorKeystroke(CursorKey::Delete, modifiers);
    case 4: case 8: return CursorKeystroke(CursorKey::End, modifiers);
    case 5: return CursorKeystroke(CursorKey::PageUp, modifiers);
    case 6: return CursorKeystroke(CursorKey::PageDown, modifiers);
    default: break;
  }
  if (number >= 11 && number <= 15) return FunctionKeystroke(number - 10, modifiers);
  if (number >= 17 && number <= 21) return FunctionKeystroke(number - 11, modifiers);
  if (number == 23 || number == 24) return FunctionKeystroke(number - 12, modifiers);
  // The VT220's F13..F20, which rxvt sends for Shift+F3..F10 and the Linux console for Shift+F1..F8.
  constexpr std::array<int, 8> UpperKeys = {25, 26, 28, 29, 31, 32, 33, 34};
  for (std::size_t i = 0; i < UpperKeys.size(); ++i) {
    if (UpperKeys[i] != number) continue;
    const int first = family == KeyDecoder::Family::LinuxConsole ? 1 : 3;
    return FunctionKeystroke(first + static_cast<int>(i), modifiers | ShiftBit);
  }
  return std::nullopt;
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, std::vector<TerminalInput>& out) {
  for (const char c : bytes) Byte(static_cast<std::uint8_t>(c), out);
}

void KeyDecoder::Expire(std::vector<TerminalInput>& out) {
  if (state_ == State::Escape) {
    if (escapeDoubled_) Emit(out, Keystroke::Character(EscapeByte));
    Emit(out, Keystroke::Character(EscapeByte));
  } else if (state_ == State::Ss3 && parameters_.empty() && !overflow_) {
    if (altPrefix_) Emit(out, Keystroke::Character(EscapeByte));
    Emit(out, Keystroke::Extended(AltLetterScans['O' - 'A']));  // ESC O alone was Alt+O.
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

void KeyDecoder::Emit(std::vector<TerminalInput>& out, Keystroke key) { out.push_back(TerminalInput::Key(key)); }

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
        if (byte >= 'A' && byte <= 'E') Emit(out, FunctionKeystroke(byte - 'A' + 1, altPrefix_ ? AltBit : 0));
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
  } else if (byte == 0x03) {
    out.push_back(TerminalInput::Break());  // Raw mode turned Ctrl+C into a byte.
  } else if (byte == 0x7F) {
    Emit(out, Keystroke::Character(8));  // Backspace as most terminals send it; BS (8) passes as itself.
  } else if (byte == 0x00) {
    Emit(out, Keystroke::Extended(CtrlAtScan));
  } else if (byte < 0x80) {
    Emit(out, Keystroke::Character(byte));  // Printable ASCII, Enter, Tab and Ctrl+letter.
  } else {
    StartUtf8(byte);
  }
}

void KeyDecoder::StartUtf8(std::uint8_t lead) {
  state_ = State::Utf8;
  if (lead >= 0xC2 && lead <= 0xDF) {
    codePoint_ = lead & 0x1F;
    continuationBytes_ = 1;
    smallestCodePoint_ = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    codePoint_ = lead & 0x0F;
    continuationBytes_ = 2;
    smallestCodePoint_ = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    codePoint_ = lead & 0x07;
    continuationBytes_ = 3;
    smallestCodePoint_ = 0x10000;
  } else {
    Reset();  // A stray continuation byte or an impossible lead byte.
  }
}

void KeyDecoder::Utf8(std::uint8_t byte, std::vector<TerminalInput>& out) {
  if ((byte & 0xC0) != 0x80) {
    Reset();  // The character broke off: drop it and read this byte afresh.
    Ground(byte, out);
    return;
  }
  codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
  if (--continuationBytes_ > 0) return;
  const bool withAlt = altPrefix_;
  const char32_t character = codePoint_;
  const bool wellFormed = character >= smallestCodePoint_;
  Reset();
  if (!wellFormed || withAlt) return;
  if (const auto code = PcCodeFor(character)) Emit(out, Keystroke::Character(*code));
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
      if (escapeDoubled_) Emit(out, Keystroke::Character(EscapeByte));
      Reset();
      state_ = State::String;
      return;
    case EscapeByte:
      if (escapeDoubled_) Emit(out, Keystroke::Character(EscapeByte));
      escapeDoubled_ = true;
      return;
    default:
      break;
  }
  if (escapeDoubled_) {
    // ESC ESC x: the first was the Esc key; the second prefixes x.
    Emit(out, Keystroke::Character(EscapeByte));
    escapeDoubled_ = false;
  }
  if (byte < 0x20 || byte == 0x7F) {
    Emit(out, Keystroke::Character(EscapeByte));  // Esc, then a control key on its own.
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
  const char c = static_cast<char>(byte);
  if (c >= 'a' && c <= 'z') Emit(out, Keystroke::Extended(AltLetterScans[static_cast<std::size_t>(c - 'a')]));
  else if (c >= 'A' && c <= 'Z') Emit(out, Keystroke::Extended(AltLetterScans[static_cast<std::size_t>(c - 'A')]));
  else if (c >= '1' && c <= '9') Emit(out, Keystroke::Extended(static_cast<std::uint8_t>(AltDigitOneScan + (c - '1'))));
  else if (c == '0') Emit(out, Keystroke::Extended(AltDigitOneScan + 9));
  else if (c == '-') Emit(out, Keystroke::Extended(AltMinusScan));
  else if (c == '=') Emit(out, Keystroke::Extended(AltEqualsScan));
  // Any other Alt+character has no PC code and is dropped.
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

  if (const auto cursor = CursorFinal(final)) {
    if (const auto bits = ModifierBits(numbers[1])) Emit(out, CursorKeystroke(*cursor, *bits | alt));
    return;
  }
  if (const auto function = FunctionFinal(final)) {
    if (const auto bits = ModifierBits(numbers[1])) Emit(out, FunctionKeystroke(*function, *bits | alt));
    return;
  }
  if (const auto arrow = RxvtArrowFinal(final)) {
    if (count == 0) Emit(out, CursorKeystroke(*arrow, ShiftBit | alt));
    return;
  }
  if (final == 'Z') {
    if (count == 0) Emit(out, Keystroke::Extended(ShiftTabScan));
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
  if (const auto key = TildeKey(*numbers[0], modifiers | alt, family_)) Emit(out, *key);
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

  if (const auto cursor = CursorFinal(final)) Emit(out, CursorKeystroke(*cursor, *bits | alt));
  else if (const auto function = FunctionFinal(final)) Emit(out, FunctionKeystroke(*function, *bits | alt));
  else if (const auto arrow = RxvtArrowFinal(final); arrow && plain) Emit(out, CursorKeystroke(*arrow, CtrlBit | alt));
  else if (const auto keypad = KeypadFinal(final); keypad && plain && !alt) Emit(out, Keystroke::Character(*keypad));
}

}  // namespace platform
