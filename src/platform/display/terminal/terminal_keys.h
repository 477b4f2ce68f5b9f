// Turns the bytes a terminal sends for keys into key names and typed characters; pure, no I/O.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard/key_action.h"
#include "platform/keyboard/key_name.h"
#include "platform/keyboard/utf8.h"

namespace platform {

// One decoded input: a key of the PC keyboard with the modifiers held, or a typed character.
struct TerminalInput {
  KeyName key = KeyName::Other;  // Other: `character` was typed.
  KeyModifiers modifiers{};
  char32_t character = 0;

  static constexpr TerminalInput Press(KeyName k, KeyModifiers m = {}) { return {k, m, 0}; }
  static constexpr TerminalInput Typed(char32_t c) { return {KeyName::Other, {}, c}; }
  friend bool operator==(const TerminalInput&, const TerminalInput&) = default;
};

// What the PC keyboard makes of it: a key press through the shared table, a typed character
// as its PC code (Ignored when the PC set has none).
KeyAction TranslateTerminalInput(const TerminalInput& input);

// Keeps its place across reads, so a sequence split over several reads decodes as one key.
class KeyDecoder {
 public:
  // The Linux console numbers its shifted function keys differently from rxvt.
  enum class Family { Common, LinuxConsole };

  explicit KeyDecoder(Family family = Family::Common) : family_(family) {}

  void Feed(std::string_view bytes, std::vector<TerminalInput>& out);  // Decodes what it can.
  bool Waiting() const { return state_ != State::Ground; }  // Holding the start of a sequence?
  // No more bytes came within the timeout: a lone ESC was the Esc key; anything unfinished is dropped.
  void Expire(std::vector<TerminalInput>& out);

 private:
  enum class State { Ground, Escape, Csi, LinuxFunction, Ss3, String, StringEscape, Utf8 };

  void Byte(std::uint8_t byte, std::vector<TerminalInput>& out);
  void Ground(std::uint8_t byte, std::vector<TerminalInput>& out);
  void Escape(std::uint8_t byte, std::vector<TerminalInput>& out);
  void Csi(std::uint8_t byte, std::vector<TerminalInput>& out);
  void Ss3(std::uint8_t byte, std::vector<TerminalInput>& out);
  void Utf8(std::uint8_t byte, std::vector<TerminalInput>& out);
  void StartUtf8(std::uint8_t lead);
  void FinishCsi(char final, std::vector<TerminalInput>& out);
  void FinishSs3(char final, std::vector<TerminalInput>& out);
  void Reset();

  Family family_;
  State state_ = State::Ground;
  bool escapeDoubled_ = false;  // ESC ESC: the second may start a sequence that Alt modifies.
  bool altPrefix_ = false;      // The sequence or character being read came after an ESC.
  bool overflow_ = false;       // The sequence grew too long or held something unknown: drop it.
  std::string parameters_;      // Parameter and intermediate bytes of a CSI or SS3 sequence.
  Utf8Decoder utf8_;
};

}  // namespace platform
