// Turns the bytes a terminal sends for keys into PC keystrokes; pure, no I/O, no clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard/keystroke.h"

namespace platform {

// One decoded input: a keystroke, or Ctrl+C standing in for Ctrl-Break.
struct TerminalInput {
  bool isBreak = false;
  Keystroke key{};

  static constexpr TerminalInput Key(Keystroke k) { return {false, k}; }
  static constexpr TerminalInput Break() { return {true, {}}; }
  friend bool operator==(const TerminalInput&, const TerminalInput&) = default;
};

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
  void Emit(std::vector<TerminalInput>& out, Keystroke key);
  void Reset();

  Family family_;
  State state_ = State::Ground;
  bool escapeDoubled_ = false;  // ESC ESC: the second may start a sequence that Alt modifies.
  bool altPrefix_ = false;      // The sequence or character being read came after an ESC.
  bool overflow_ = false;       // The sequence grew too long or held something unknown: drop it.
  std::string parameters_;      // Parameter and intermediate bytes of a CSI or SS3 sequence.
  char32_t codePoint_ = 0;
  int continuationBytes_ = 0;
  char32_t smallestCodePoint_ = 0;  // Below this, the UTF-8 form was overlong.
};

}  // namespace platform
