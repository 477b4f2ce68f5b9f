// The one UTF-8 decoder: well-formed characters only, and the same answer on every front end.
#include "platform/keyboard/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/terminal/terminal_keys.h"
#include "platform/display/web/web_keys.h"
#include "platform/keyboard/pc_keyboard.h"

namespace {

using platform::Keystroke;

struct Sequence {
  const char* what;
  std::string bytes;
  std::u32string characters;  // What the text decodes to; invalid bytes are left out.
};

// The edges of well-formed UTF-8 and the classic ways past a filter.
const std::vector<Sequence>& Sequences() {
  static const std::vector<Sequence> sequences = {
      {"ASCII", "a", U"a"},
      {"the last printable ASCII character", "~", U"~"},
      {"the first two-byte character", "\xC2\x80", U"\x80"},
      {"e acute", "\xC3\xA9", U"\xE9"},
      {"the last two-byte character", "\xDF\xBF", U"\x7FF"},
      {"the first three-byte character", "\xE0\xA0\x80", U"\x800"},
      {"the last character before the surrogates", "\xED\x9F\xBF", U"\xD7FF"},
      {"the first character after the surrogates", "\xEE\x80\x80", U"\xE000"},
      {"the first four-byte character", "\xF0\x90\x80\x80", U"\x10000"},
      {"the last character of Unicode", "\xF4\x8F\xBF\xBF", U"\x10FFFF"},
      {"overlong ')' in two bytes", "\xC0\xA9", U""},
      {"overlong '/' in two bytes", "\xC1\xAF", U""},
      {"overlong '/' in three bytes", "\xE0\x80\xAF", U""},
      {"overlong U+07FF in three bytes", "\xE0\x9F\xBF", U""},
      {"overlong '/' in four bytes", "\xF0\x80\x80\xAF", U""},
      {"overlong U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", U""},
      {"the first surrogate", "\xED\xA0\x80", U""},
      {"the last surrogate", "\xED\xBF\xBF", U""},
      {"above U+10FFFF", "\xF4\x90\x80\x80", U""},
      {"a five-byte lead", "\xF8\x88\x80\x80\x80", U""},
      {"FE and FF", "\xFE\xFF", U""},
      {"a continuation byte alone", "\x80", U""},
      {"a character cut off, then ASCII", "\xC3z", U"z"},
      {"a three-byte character cut off, then one whole", "\xE2\x82\xC3\xA9", U"\xE9"},
      {"an overlong form between letters", "a\xC0\xA9" "b", U"ab"},
  };
  return sequences;
}

TEST(Utf8, DecodesOnlyWellFormedCharacters) {
  for (const Sequence& s : Sequences()) {
    EXPECT_EQ(platform::DecodeUtf8(s.bytes), s.characters) << s.what;
    // One character, with no byte left over.
    const bool whole = s.characters.size() == 1 && platform::DecodeUtf8(s.bytes.substr(1)).empty();
    EXPECT_EQ(platform::IsOneCharacter(s.bytes), whole) << s.what;
  }
}

TEST(Utf8, ACharacterSplitOverReadsArrivesWhole) {
  platform::Utf8Decoder decoder;
  EXPECT_EQ(decoder.Feed(0xF0), platform::Utf8Decoder::Step::Incomplete);
  EXPECT_TRUE(decoder.Pending());
  EXPECT_EQ(decoder.Feed(0x9F), platform::Utf8Decoder::Step::Incomplete);
  EXPECT_EQ(decoder.Feed(0x98), platform::Utf8Decoder::Step::Incomplete);
  EXPECT_EQ(decoder.Feed(0x80), platform::Utf8Decoder::Step::Character);
  EXPECT_EQ(decoder.Character(), U'\x1F600');
  EXPECT_FALSE(decoder.Pending());
}

TEST(Utf8, TheByteThatBreaksACharacterOffIsReadAfresh) {
  platform::Utf8Decoder decoder;
  decoder.Feed(0xE2);
  EXPECT_EQ(decoder.Feed('q'), platform::Utf8Decoder::Step::Invalid);
  EXPECT_TRUE(decoder.Reread());
  EXPECT_EQ(decoder.Feed(0xC0), platform::Utf8Decoder::Step::Invalid);
  EXPECT_FALSE(decoder.Reread()) << "an impossible lead is itself the fault";
}

// The PC codes each front end types for the same bytes: the window's text event, the page's key
// value and the terminal's input must agree, and an overlong form types nothing anywhere.
std::vector<Keystroke> FromTerminal(const std::string& bytes) {
  platform::KeyDecoder decoder;
  std::vector<platform::TerminalInput> decoded;
  decoder.Feed(bytes, decoded);
  decoder.Expire(decoded);
  std::vector<Keystroke> keys;
  for (const auto& input : decoded) {
    const platform::KeyAction action = platform::TranslateTerminalInput(input);
    if (action.kind == platform::KeyAction::Kind::Key) keys.push_back(action.key);
  }
  return keys;
}

std::vector<Keystroke> FromPage(const std::string& key) {
  std::vector<Keystroke> keys;
  for (const platform::KeyAction& action : platform::TranslatePageKeyDown("", key, 0, false).deliver) {
    keys.push_back(action.key);
  }
  return keys;
}

TEST(Utf8, EveryFrontEndTypesTheSameCodes) {
  for (const Sequence& s : Sequences()) {
    std::vector<Keystroke> expected;  // The characters the PC set has, as their codes.
    for (const Keystroke& typed : platform::TranslateText(s.bytes)) expected.push_back(typed);
    EXPECT_EQ(FromTerminal(s.bytes), expected) << s.what << " in the terminal";
    // The page's key value is one character or names a key; a longer text is never typed.
    if (platform::IsOneCharacter(s.bytes) || platform::DecodeUtf8(s.bytes).empty()) {
      EXPECT_EQ(FromPage(s.bytes), expected) << s.what << " on the page";
    }
  }
  EXPECT_TRUE(platform::TranslateText("\xC0\xA9").empty()) << "an overlong ')' typed in the window";
  EXPECT_TRUE(FromPage("\xC0\xA9").empty()) << "an overlong ')' typed on the page";
  EXPECT_TRUE(FromTerminal("\xC0\xA9").empty()) << "an overlong ')' typed in the terminal";
  EXPECT_EQ(platform::TranslateText("\xC3\xA9"), std::vector<Keystroke>{Keystroke::Character(130)}) << "e acute";
}

}  // namespace
