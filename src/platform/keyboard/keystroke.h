// One keystroke as a PC keyboard delivers it: a character code, or 0 followed by a scan code.
#pragma once

#include <cstdint>

namespace platform {

struct Keystroke {
  std::uint8_t code = 0;  // The character code; 0 for a two-code key.
  std::uint8_t scan = 0;  // The second code of a two-code key.
  bool extended = false;  // Two codes: 0, then scan.

  static constexpr Keystroke Character(std::uint8_t c) { return {c, 0, false}; }
  static constexpr Keystroke Extended(std::uint8_t s) { return {0, s, true}; }
  friend bool operator==(const Keystroke&, const Keystroke&) = default;
};

// Scan codes of the two-code keys.
namespace scan {
inline constexpr std::uint8_t F1 = 59;  // F1..F10 are 59..68.
inline constexpr std::uint8_t F11 = 133;
inline constexpr std::uint8_t F12 = 134;
inline constexpr std::uint8_t ShiftF1 = 84;  // Shift+F1..F10 are 84..93.
inline constexpr std::uint8_t CtrlF1 = 94;   // Ctrl+F1..F10 are 94..103.
inline constexpr std::uint8_t AltF1 = 104;   // Alt+F1..F10 are 104..113.
inline constexpr std::uint8_t ShiftF11 = 135, ShiftF12 = 136;
inline constexpr std::uint8_t CtrlF11 = 137, CtrlF12 = 138;
inline constexpr std::uint8_t AltF11 = 139, AltF12 = 140;
inline constexpr std::uint8_t Home = 71, Up = 72, PageUp = 73, Left = 75, Right = 77;
inline constexpr std::uint8_t End = 79, Down = 80, PageDown = 81, Insert = 82, Delete = 83;
inline constexpr std::uint8_t CtrlHome = 119;
inline constexpr std::uint8_t Alt1 = 120;  // Alt+1..Alt+9 are 120..128.
inline constexpr std::uint8_t Alt0 = 129, AltMinus = 130, AltEquals = 131;
inline constexpr std::uint8_t ShiftTab = 15;
inline constexpr std::uint8_t CtrlAt = 3;  // Ctrl+2, which a terminal sends as the byte 0.
}  // namespace scan

}  // namespace platform
