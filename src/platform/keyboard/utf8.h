// The one UTF-8 decoder every front end reads typed text with. Only well-formed UTF-8 gives a
// character: overlong forms (C0 A9 for ')'), surrogates (ED A0 80) and anything above U+10FFFF
// are refused at the first byte that shows it, the same way for the window, the terminal and the
// page, so that no byte sequence can pass for a character a filter would have stopped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Decodes one byte at a time, so that a character split over two reads still arrives whole.
class Utf8Decoder {
 public:
  enum class Step {
    Incomplete,  // The byte continued a character that is not finished yet.
    Character,   // A character is complete: Character() has it.
    Invalid,     // No character: the bytes so far are dropped (see Reread()).
  };

  Step Feed(std::uint8_t byte);
  char32_t Character() const { return character_; }
  // After Invalid: the byte that broke off the character was not part of it and must be read
  // afresh (it may be ASCII, ESC or the lead of the next character).
  bool Reread() const { return reread_; }
  bool Pending() const { return remaining_ > 0; }  // In the middle of a character.
  void Reset() { remaining_ = 0; }

 private:
  char32_t character_ = 0;
  int remaining_ = 0;             // Continuation bytes still to come.
  std::uint8_t lowest_ = 0x80;    // The range the next continuation byte must lie in: the lead
  std::uint8_t highest_ = 0xBF;   // byte narrows it to keep out overlong forms and surrogates.
  bool reread_ = false;
};

// The characters of a whole text; bytes that form no character are left out.
std::u32string DecodeUtf8(std::string_view text);

// The text is exactly one well-formed character.
bool IsOneCharacter(std::string_view text);

}  // namespace platform
