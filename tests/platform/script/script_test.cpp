// The script's tokens: what each becomes, and the one-line error for a bad one.
#include "platform/script/script.h"

#include <gtest/gtest.h>

#include "platform/settings/settings.h"

namespace platform {
namespace {

using Kind = ScriptAction::Kind;

// Feeds script text to ParseScript and checks either the actions it returns or the SettingError it
// throws. Good tokens are checked by position, so the assertions follow the order of the tokens in
// the text. Bad tokens run through a parameterised suite that sets each one between two valid
// tokens and checks how the message starts and which token it quotes at the end.
TEST(ParseScript, EachKindOfToken) {
  const std::vector<ScriptAction> actions =
      ParseScript("a A  <Enter>\n<PgDn> <F10> <F12> <code:0> <code:255> +250 wait shot:out/menu.png <Ctrl-Break> < >");
  // This has to be an ASSERT: if a token went missing, the indexing below would read past the end
  // of the vector. The double space and the newline only separate tokens and add no actions.
  ASSERT_EQ(actions.size(), 14u);
  EXPECT_EQ(actions[0].key, Keystroke::Character(97));
  EXPECT_EQ(actions[1].key, Keystroke::Character(65));
  EXPECT_EQ(actions[2].key, Keystroke::Character(13));
  EXPECT_EQ(actions[3].key, Keystroke::Extended(81));
  // The function keys do not form one run of codes: <F10> is 68, but <F11> and <F12> are 133 and
  // 134.
  EXPECT_EQ(actions[4].key, Keystroke::Extended(68));
  EXPECT_EQ(actions[5].key, Keystroke::Extended(134));
  // 0 and 255 are the two ends of the accepted range; -1 and 256 are among the bad tokens below.
  EXPECT_EQ(actions[6].key, Keystroke::Character(0));
  EXPECT_EQ(actions[7].key, Keystroke::Character(255));
  EXPECT_EQ(actions[8].kind, Kind::Advance);
  // The number after the plus sign is in milliseconds, while the action holds nanoseconds.
  EXPECT_EQ(actions[8].advance, 250 * NanosPerMilli);
  EXPECT_EQ(actions[9].kind, Kind::Wait);
  EXPECT_EQ(actions[10].kind, Kind::Shot);
  EXPECT_EQ(actions[10].path, "out/menu.png");
  EXPECT_EQ(actions[11].kind, Kind::Break);
  EXPECT_EQ(actions[12].key, Keystroke::Character('<'));  // Lone brackets are keys of their own.
  EXPECT_EQ(actions[13].key, Keystroke::Character('>'));
}

TEST(ParseScript, EveryNamedKey) {
  struct Case {
    const char* token;
    Keystroke key;
  };
  for (const Case& c : {Case{"<Space>", Keystroke::Character(32)}, Case{"<Esc>", Keystroke::Character(27)},
                        Case{"<Tab>", Keystroke::Character(9)}, Case{"<Backspace>", Keystroke::Character(8)},
                        Case{"<Up>", Keystroke::Extended(72)}, Case{"<Down>", Keystroke::Extended(80)},
                        Case{"<Left>", Keystroke::Extended(75)}, Case{"<Right>", Keystroke::Extended(77)},
                        Case{"<Home>", Keystroke::Extended(71)}, Case{"<End>", Keystroke::Extended(79)},
                        Case{"<PgUp>", Keystroke::Extended(73)}, Case{"<Ins>", Keystroke::Extended(82)},
                        Case{"<Del>", Keystroke::Extended(83)}, Case{"<F1>", Keystroke::Extended(59)},
                        Case{"<F7>", Keystroke::Extended(65)}, Case{"<F11>", Keystroke::Extended(133)}}) {
    const std::vector<ScriptAction> actions = ParseScript(c.token);
    // The token is added to the output because the loop shares these lines among all the keys. A
    // wrong count ends the whole test, not just this round.
    ASSERT_EQ(actions.size(), 1u) << c.token;
    EXPECT_EQ(actions[0].key, c.key) << c.token;
  }
}

TEST(ParseScript, APlusSignAloneIsThePlusKey) {
  // With no digits after it the plus sign is a key press; with digits it is an advance, and zero
  // is a valid amount.
  const std::vector<ScriptAction> actions = ParseScript("+ +0");
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].key, Keystroke::Character('+'));
  EXPECT_EQ(actions[1].kind, Kind::Advance);
}

TEST(ParseScript, EmptyAndBlankScriptsHaveNoActions) {
  EXPECT_TRUE(ParseScript("").empty());
  EXPECT_TRUE(ParseScript(" \n\t ").empty());
}

struct BadToken {
  const char* token;
  const char* shown = nullptr;  // How the message quotes it, when not verbatim.
  // Lets gtest print the token in a failing case instead of the raw bytes of the struct.
  friend void PrintTo(const BadToken& t, std::ostream* os) { *os << ::testing::PrintToString(t.token); }
};

class BadTokens : public ::testing::TestWithParam<BadToken> {};

TEST_P(BadTokens, AreRejectedNamingTheToken) {
  const BadToken& bad = GetParam();
  try {
    // The neighbours are valid, so the error can only come from the token in the middle. The first
    // piece must be a std::string, since two C strings cannot be joined with a plus sign.
    ParseScript(std::string("a ") + bad.token + " q");
    FAIL() << bad.token << " was accepted";
  } catch (const SettingError& error) {
    const std::string message = error.what();
    EXPECT_TRUE(message.starts_with("DROMB_SCRIPT: ")) << message;
    // For "ab" the message must end in " 'ab'", so neither the rest of the script nor any further
    // text may follow the token.
    EXPECT_TRUE(message.ends_with(std::string(" '") + (bad.shown ? bad.shown : bad.token) + "'")) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(Tokens, BadTokens,
                         ::testing::Values(BadToken{"ab"}, BadToken{"<Foo>"}, BadToken{"<code:256>"},
                                           BadToken{"<code:-1>"}, BadToken{"<code:x>"}, BadToken{"+x"},
                                           BadToken{"+-5"}, BadToken{"+1.5"}, BadToken{"+99999999999"},
                                           BadToken{"shot:"}, BadToken{"Wait"},
                                           // A sign is no digit, not even before a zero.
                                           BadToken{"+-0"}, BadToken{"<code:-0>"}, BadToken{"<code:+0>"},
                                           // Bytes a terminal would act on are shown escaped.
                                           BadToken{"\xC3\xA9", "\\xC3\\xA9"}, BadToken{"\x7F", "\\x7F"},
                                           BadToken{"<\x1B[2J>", "<\\x1B[2J>"}));

// A token of a megabyte is quoted by its first 80 bytes.
TEST(ParseScript, ALongBadTokenIsQuotedShort) {
  const std::string token = "<" + std::string(1'000'000, 'k') + ">";
  try {
    ParseScript(token);
    FAIL() << "accepted";
  } catch (const SettingError& error) {
    const std::string message = error.what();
    // The 80 bytes quoted are the opening bracket and 79 of the letters; the dots stand for the
    // rest, closing bracket included.
    EXPECT_EQ(message, "DROMB_SCRIPT: unknown key name '<" + std::string(79, 'k') + "...'");
  }
}

}  // namespace
}  // namespace platform
