// The well-formed byte sequences of UTF-8, checked at each byte against the ranges its lead allows.
#include "platform/keyboard/utf8.h"

namespace platform {

Utf8Decoder::Step Utf8Decoder::Feed(std::uint8_t byte) {
  reread_ = false;
  if (remaining_ > 0) {
    if (byte < lowest_ || byte > highest_) {
      remaining_ = 0;
      reread_ = true;
      return Step::Invalid;
    }
    character_ = (character_ << 6) | (byte & 0x3Fu);
    lowest_ = 0x80;
    highest_ = 0xBF;
    return --remaining_ == 0 ? Step::Character : Step::Incomplete;
  }
  if (byte < 0x80) {
    character_ = byte;
    return Step::Character;
  }
  // The lead byte sets the length, and the second byte's range where the shortest form, the
  // surrogates or the end of Unicode would otherwise be crossed.
  lowest_ = 0x80;
  highest_ = 0xBF;
  if (byte >= 0xC2 && byte <= 0xDF) {
    character_ = byte & 0x1Fu;
    remaining_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    character_ = byte & 0x0Fu;
    remaining_ = 2;
    if (byte == 0xE0) lowest_ = 0xA0;   // Below U+0800: overlong.
    if (byte == 0xED) highest_ = 0x9F;  // U+D800..U+DFFF: surrogates.
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    character_ = byte & 0x07u;
    remaining_ = 3;
    if (byte == 0xF0) lowest_ = 0x90;   // Below U+10000: overlong.
    if (byte == 0xF4) highest_ = 0x8F;  // Above U+10FFFF.
  } else {
    return Step::Invalid;  // A continuation byte on its own, C0, C1 or F5..FF: never a lead.
  }
  return Step::Incomplete;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string characters;
  Utf8Decoder decoder;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Utf8Decoder::Step step = decoder.Feed(static_cast<std::uint8_t>(text[i]));
    if (step == Utf8Decoder::Step::Character) characters.push_back(decoder.Character());
    if (step == Utf8Decoder::Step::Invalid && decoder.Reread()) --i;
  }
  return characters;  // A character cut off at the end is left out too.
}

bool IsOneCharacter(std::string_view text) {
  Utf8Decoder decoder;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Utf8Decoder::Step step = decoder.Feed(static_cast<std::uint8_t>(text[i]));
    if (step == Utf8Decoder::Step::Invalid) return false;
    if (step == Utf8Decoder::Step::Character) return i + 1 == text.size();
  }
  return false;
}

}  // namespace platform
