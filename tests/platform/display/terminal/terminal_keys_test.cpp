// The key decoder as a table: the bytes terminals send, the keys and characters that must come
// out. The PC codes those give are the key table's business.
#include "platform/display/terminal/terminal_keys.h"

#include <gtest/gtest.h>
#include <iconv.h>  // Required for: iconv_open(), iconv(), iconv_close()

#include <cctype>
#include <string>
#include <vector>

namespace platform {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// TerminalInput; moved into the unnamed namespace below, it would not be picked up when a failed
// comparison prints a list of inputs.
void PrintTo(const TerminalInput& input, std::ostream* os) {
  // A typed character carries the key Other, so the character is the part worth printing. It goes
  // out as a hex code, which keeps control characters and look-alikes readable: Ty('a') prints as
  // "typed U+61".
  if (input.key == KeyName::Other) {
    *os << "typed U+" << std::hex << static_cast<std::uint32_t>(input.character) << std::dec;
    // The stream belongs to GoogleTest and stays in hex until told otherwise; without the switch
    // back to decimal, later numbers in the same message would print in hex.
    return;
  }
  *os << (input.modifiers.shift ? "Shift+" : "") << (input.modifiers.ctrl ? "Ctrl+" : "")
      << (input.modifiers.alt ? "Alt+" : "") << "key " << static_cast<int>(input.key);
}

}  // namespace platform

namespace {

using platform::KeyAction;
using platform::KeyDecoder;
using platform::KeyModifiers;
using platform::KeyName;
using platform::Keystroke;
using platform::TerminalInput;
using Inputs = std::vector<TerminalInput>;
using K = KeyName;

constexpr KeyModifiers Shift{.shift = true}, Ctrl{.ctrl = true}, Alt{.alt = true};
// Joins modifiers field by field, so a table row can write Alt | Shift and get alt and shift set
// with ctrl left false. A modifier set in both operands simply stays set.
constexpr KeyModifiers operator|(KeyModifiers a, KeyModifiers b) {
  return {.shift = a.shift || b.shift, .ctrl = a.ctrl || b.ctrl, .alt = a.alt || b.alt};
}

TerminalInput P(KeyName key, KeyModifiers modifiers = {}) { return TerminalInput::Press(key, modifiers); }
TerminalInput Ty(char32_t character) { return TerminalInput::Typed(character); }

// GoogleTest takes only letters, digits and underscores in a parameter's name, so everything else
// becomes an underscore: "Enter and Tab" gives "Enter_and_Tab". Names must also be unique within a
// suite, so two rows may not differ in punctuation alone.
std::string TestName(std::string_view what) {
  std::string name;
  // The cast is needed because isalnum() is undefined for negative values, which a plain char
  // above 127 can have.
  for (const char c : what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

struct DecodeCase {
  const char* what;
  // A std::string rather than a C string, because input may hold a NUL: the Ctrl+@ row is exactly
  // one zero byte, which a literal converted in the usual way would lose.
  std::string bytes;
  Inputs expected;
  // Last and with a default, so that a row names it only where the bytes are ambiguous: ESC [ 25 ~
  // is Shift+F3 in the common family but Shift+F1 on the Linux console.
  KeyDecoder::Family family = KeyDecoder::Family::Common;
};

// Each row must end with nothing pending, since WholeInput checks that; input that stops inside a
// sequence belongs in ExpireCases. Many rows for dropped sequences end in a plain letter, which
// shows that the decoder swallowed the sequence and no more. Some literals are split, as in "\xa9"
// "f", because a hex escape takes every hex digit that follows it: unsplit, the f would become
// part of the escape.
const std::vector<DecodeCase> DecodeCases = {
    {"printable ASCII", "aQ ~", {Ty('a'), Ty('Q'), Ty(' '), Ty('~')}},
    {"Enter and Tab", "\r\t", {P(K::Enter), P(K::Tab)}},
    {"Backspace as DEL and as BS", "\x7f\x08", {P(K::Backspace), P(K::Backspace)}},
    {"Ctrl+A, Ctrl+J and Ctrl+Z", "\x01\n\x1a", {P(K::A, Ctrl), P(K::J, Ctrl), P(K::Z, Ctrl)}},
    {"Ctrl+C as a byte", "\x03", {P(K::C, Ctrl)}},
    {"Ctrl+@ is Ctrl+2", std::string(1, '\0'), {P(K::Digit2, Ctrl)}},
    {"Ctrl with backslash, ], 6 and minus", "\x1c\x1d\x1e\x1f",
     {P(K::Backslash, Ctrl), P(K::RightBracket, Ctrl), P(K::Digit6, Ctrl), P(K::Minus, Ctrl)}},

    {"xterm arrows", "\033[A\033[B\033[C\033[D", {P(K::Up), P(K::Down), P(K::Right), P(K::Left)}},
    {"xterm Home and End", "\033[H\033[F", {P(K::Home), P(K::End)}},
    {"application-mode arrows", "\033OA\033OB\033OC\033OD", {P(K::Up), P(K::Down), P(K::Right), P(K::Left)}},
    {"application-mode Home and End", "\033OH\033OF", {P(K::Home), P(K::End)}},
    {"VT220 editing keys", "\033[1~\033[2~\033[3~\033[4~\033[5~\033[6~",
     {P(K::Home), P(K::Insert), P(K::Delete), P(K::End), P(K::PageUp), P(K::PageDown)}},
    {"rxvt Home and End", "\033[7~\033[8~", {P(K::Home), P(K::End)}},

    {"F1..F4 as SS3", "\033OP\033OQ\033OR\033OS", {P(K::F1), P(K::F2), P(K::F3), P(K::F4)}},
    {"F1..F5 as VT220 numbers", "\033[11~\033[12~\033[13~\033[14~\033[15~",
     {P(K::F1), P(K::F2), P(K::F3), P(K::F4), P(K::F5)}},
    {"F6..F10", "\033[17~\033[18~\033[19~\033[20~\033[21~", {P(K::F6), P(K::F7), P(K::F8), P(K::F9), P(K::F10)}},
    {"F11 and F12", "\033[23~\033[24~", {P(K::F11), P(K::F12)}},
    {"Linux console F1..F5", "\033[[A\033[[B\033[[C\033[[D\033[[E", {P(K::F1), P(K::F2), P(K::F3), P(K::F4), P(K::F5)}},

    {"xterm Shift, Ctrl, Alt+F1", "\033[1;2P\033[1;5P\033[1;3P", {P(K::F1, Shift), P(K::F1, Ctrl), P(K::F1, Alt)}},
    {"xterm Shift+F5 and Ctrl+F10", "\033[15;2~\033[21;5~", {P(K::F5, Shift), P(K::F10, Ctrl)}},
    {"xterm Alt+F9 and Alt+F10", "\033[20;3~\033[21;3~", {P(K::F9, Alt), P(K::F10, Alt)}},
    {"xterm Shift+F11/F12", "\033[23;2~\033[24;2~", {P(K::F11, Shift), P(K::F12, Shift)}},
    {"xterm Ctrl+F11/F12", "\033[23;5~\033[24;5~", {P(K::F11, Ctrl), P(K::F12, Ctrl)}},
    {"xterm Alt+F11/F12", "\033[23;3~\033[24;3~", {P(K::F11, Alt), P(K::F12, Alt)}},
    {"all three modifiers", "\033[1;8P", {P(K::F1, Shift | Ctrl | Alt)}},
    {"old xterm modifier inside SS3", "\033O2P\033O5S", {P(K::F1, Shift), P(K::F4, Ctrl)}},
    {"rxvt Ctrl+F1 and Ctrl+F12", "\033[11^\033[24^", {P(K::F1, Ctrl), P(K::F12, Ctrl)}},
    {"rxvt Shift+F11 and Shift+F12", "\033[23$\033[24$", {P(K::F11, Shift), P(K::F12, Shift)}},
    {"rxvt Shift+F3 and Shift+F10", "\033[25~\033[34~", {P(K::F3, Shift), P(K::F10, Shift)}},
    {"Linux console Shift+F1 and Shift+F8", "\033[25~\033[34~",
     {P(K::F1, Shift), P(K::F8, Shift)}, KeyDecoder::Family::LinuxConsole},

    {"xterm Ctrl+Left/Right", "\033[1;5D\033[1;5C", {P(K::Left, Ctrl), P(K::Right, Ctrl)}},
    {"xterm Alt+Up and Shift+Up", "\033[1;3A\033[1;2A", {P(K::Up, Alt), P(K::Up, Shift)}},
    {"Ctrl+PgUp and Alt+Del", "\033[5;5~\033[3;3~", {P(K::PageUp, Ctrl), P(K::Delete, Alt)}},
    {"rxvt Ctrl+Home and Shift+Insert", "\033[7^\033[2$", {P(K::Home, Ctrl), P(K::Insert, Shift)}},
    {"rxvt Ctrl+Left and Shift+Right", "\033Od\033[c", {P(K::Left, Ctrl), P(K::Right, Shift)}},
    {"rxvt Alt+Up as ESC ESC", "\033\033[A", {P(K::Up, Alt)}},
    {"Shift+Tab", "\033[Z", {P(K::Tab, Shift)}},
    {"the keypad in application mode", "\033Op\033Oy\033OM\033Oj", {Ty('0'), Ty('9'), P(K::KeypadEnter), Ty('*')}},

    {"Alt+letters, either case", "\033q\033Q\033m\033a\033z\033P",
     {P(K::Q, Alt), P(K::Q, Alt | Shift), P(K::M, Alt), P(K::A, Alt), P(K::Z, Alt), P(K::P, Alt | Shift)}},
    {"Alt+digits", "\033" "1\033" "9\033" "0", {P(K::Digit1, Alt), P(K::Digit9, Alt), P(K::Digit0, Alt)}},
    {"Alt+minus and Alt+equals", "\033-\033=", {P(K::Minus, Alt), P(K::Equals, Alt)}},
    {"Alt with punctuation", "\033,\033/\033;", {P(K::Comma, Alt), P(K::Slash, Alt), P(K::Semicolon, Alt)}},
    {"Alt with a character of no key", "\033!x", {Ty('x')}},
    {"Esc before Alt+X", "\033\033x", {P(K::Escape), P(K::X, Alt)}},
    {"Esc before a control key", "\033\r", {P(K::Escape), P(K::Enter)}},
    {"Esc before Ctrl+C", "\033\x03", {P(K::Escape), P(K::C, Ctrl)}},

    {"UTF-8 in the PC set", "\xc3\xa9\xc3\xbc\xc2\xa3\xc3\x9f\xe2\x96\x91",
     {Ty(U'\u00E9'), Ty(U'\u00FC'), Ty(U'\u00A3'), Ty(U'\u00DF'), Ty(U'\u2591')}},
    {"UTF-8 outside the PC set", "a\xe2\x82\xac" "b\xf0\x9f\x98\x80" "c",
     {Ty('a'), Ty(U'\u20AC'), Ty('b'), Ty(U'\U0001F600'), Ty('c')}},
    {"a broken UTF-8 character", "\xe9" "a", {Ty('a')}},
    {"overlong UTF-8", "\xc0\xa0\xe0\x83\xa9" "d", {Ty('d')}},
    {"stray continuation bytes", "\x80\xbf" "e", {Ty('e')}},
    {"Alt with UTF-8", "\033\xc3\xa9" "f", {Ty('f')}},

    {"unknown tilde number", "\033[99~x", {Ty('x')}},
    {"terminal reply with a private marker", "\033[?1;2cy", {Ty('y')}},
    {"too many parameters", "\033[1;2;3Az", {Ty('z')}},
    {"bracketed paste marks", "\033[200~p\033[201~", {Ty('p')}},
    {"focus reports", "\033[I\033[O", {}},
    {"mouse report", "\033[<0;1;1Mq", {Ty('q')}},
    {"modifier out of range", "\033[1;99Aw", {Ty('w')}},
    {"an intermediate byte", "\033[1 qv", {Ty('v')}},
    {"an OSC reply ended by BEL", "\033]11;rgb:0000/0000/0000\x07k", {Ty('k')}},
    {"an APC reply ended by ST", "\033_Gi=1;OK\033\\k", {Ty('k')}},
    {"an over-long sequence", "\033[" + std::string(40, '1') + "~k", {Ty('k')}},
    {"unknown SS3 final", "\033Oz", {}},
    {"a sequence broken by Ctrl+C", "\033[1\x03", {P(K::C, Ctrl)}},
    {"a sequence broken by another", "\033[1\033[A", {P(K::Up)}},
};

// Without this, GoogleTest would show the parameter of a failed test as a dump of the struct's
// bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.what; }

// One fixture for three tests, so a row added to the table is run whole, split in two and byte by
// byte.
class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, WholeInput) {
  KeyDecoder decoder(GetParam().family);
  Inputs out;
  decoder.Feed(GetParam().bytes, out);
  EXPECT_EQ(out, GetParam().expected);
  // Tells dropped input from input still held back. The focus reports row expects no keys, and a
  // decoder stuck in the middle of the sequence would give none either.
  EXPECT_FALSE(decoder.Waiting());
}

// However the bytes are split between reads, the same keys come out.
TEST_P(DecodeTable, EverySplitIntoTwoReads) {
  const std::string& bytes = GetParam().bytes;
  // Both parts are non-empty: a three-byte sequence is cut after bytes 1 and 2, and a one-byte row
  // has no cut to try.
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
    // A fresh decoder and list for every cut, so that state left by one split can't hide or cause
    // a failure in the next.
    KeyDecoder decoder(GetParam().family);
    Inputs out;
    // When the cut falls right after an ESC, the decoder must hold it instead of reporting the Esc
    // key; only Expire() may decide that. Both reads go to the same list, so Feed() has to append
    // to it and not replace it.
    decoder.Feed(bytes.substr(0, cut), out);
    decoder.Feed(bytes.substr(cut), out);
    EXPECT_EQ(out, GetParam().expected) << "split after byte " << cut;
  }
}

// Puts a read boundary at every place at once, so a sequence has to survive several interrupted
// reads and not just one.
TEST_P(DecodeTable, OneByteAtATime) {
  KeyDecoder decoder(GetParam().family);
  Inputs out;
  // The view is given its length of one because a single char has no terminating NUL and may
  // itself be a NUL.
  for (const char byte : GetParam().bytes) decoder.Feed(std::string_view(&byte, 1), out);
  EXPECT_EQ(out, GetParam().expected);
}

// Names the tests after the rows' descriptions in place of GoogleTest's running numbers, so
// inserting a row doesn't rename the others.
INSTANTIATE_TEST_SUITE_P(Terminals, DecodeTable, ::testing::ValuesIn(DecodeCases),
                         [](const auto& paramInfo) { return TestName(paramInfo.param.what); });

struct ExpireCase {
  const char* what;
  std::string bytes;
  // What Feed() can already give out: keys completed before the unfinished tail.
  Inputs beforeTimeout;
  // Only what Expire() adds, not the whole list: for "x" and then ESC this is Esc alone.
  Inputs atTimeout;
};

// Each row must stop where more bytes could still change the meaning. Two ESCs give nothing at
// first, since an arrow sequence could follow and make them Alt+Up; the timeout turns them into
// two Esc keys. ESC O could begin an SS3 key, and on its own becomes Alt with a capital O, hence
// the Shift.
const std::vector<ExpireCase> ExpireCases = {
    {"a lone ESC is the Esc key", "\033", {}, {P(K::Escape)}},
    {"two lone ESCs", "\033\033", {}, {P(K::Escape), P(K::Escape)}},
    {"a key, then a lone ESC", "x\033", {Ty('x')}, {P(K::Escape)}},
    {"ESC O alone is Alt+O", "\033O", {}, {P(K::O, Alt | Shift)}},
    {"ESC [ alone is dropped", "\033[", {}, {}},
    {"an unfinished CSI is dropped", "\033[1;5", {}, {}},
    {"an unfinished UTF-8 character is dropped", "\xc3", {}, {}},
    {"an unfinished OSC reply is dropped", "\033]11;rgb", {}, {}},
};

void PrintTo(const ExpireCase& c, std::ostream* os) { *os << c.what; }

class ExpireTable : public ::testing::TestWithParam<ExpireCase> {};

TEST_P(ExpireTable, TimeoutEndsTheSequence) {
  KeyDecoder decoder;
  Inputs out;
  decoder.Feed(GetParam().bytes, out);
  EXPECT_EQ(out, GetParam().beforeTimeout);
  // Confirms that the row really leaves something pending; otherwise the timeout below would have
  // nothing to end.
  EXPECT_TRUE(decoder.Waiting());
  out.clear();
  decoder.Expire(out);
  EXPECT_EQ(out, GetParam().atTimeout);
  // Holds for dropped sequences too: Expire() must forget the bytes even when it gives no key for
  // them.
  EXPECT_FALSE(decoder.Waiting());
  // What comes after the timeout starts afresh.
  out.clear();
  decoder.Feed("\033[Ba", out);
  // The extra parentheses keep the preprocessor from splitting the braced list into macro
  // arguments at its commas.
  EXPECT_EQ(out, (Inputs{P(K::Down), Ty('a')}));
}

INSTANTIATE_TEST_SUITE_P(Timeouts, ExpireTable, ::testing::ValuesIn(ExpireCases),
                         [](const auto& paramInfo) { return TestName(paramInfo.param.what); });

// Every character of the PC set's upper half, typed as UTF-8, gives its own PC code; the
// reference is the C library's own table of the PC character set.
TEST(KeyDecoderCharacters, TheWholeUpperHalfOfThePcSetRoundTrips) {
  // iconv_open() takes the target first and the source second, so this converts from the PC set to
  // UTF-8.
  iconv_t toUtf8 = iconv_open("UTF-8", "IBM437");
  ASSERT_NE(toUtf8, reinterpret_cast<iconv_t>(-1)) << "the C library has no IBM437 table";
  // An int, because an eight-bit counter could never reach 256 and the loop would not end.
  for (int code = 128; code < 256; ++code) {
    char in = static_cast<char>(code);
    char utf8[8] = {};
    char* inPointer = &in;
    char* outPointer = utf8;
    // iconv() moves both pointers and counts both lengths down, so all four are set anew for every
    // code.
    std::size_t inLeft = 1, outLeft = sizeof utf8;
    ASSERT_NE(iconv(toUtf8, &inPointer, &inLeft, &outPointer, &outLeft), static_cast<std::size_t>(-1));
    KeyDecoder decoder;
    Inputs out;
    // The bytes written are the buffer's size less what is left of it: for code 130, é, two of the
    // eight are used, outLeft is 6 and the view is 2 long.
    decoder.Feed(std::string_view(utf8, sizeof utf8 - outLeft), out);
    // An ASSERT and not an EXPECT, because the next check reads out[0].
    ASSERT_EQ(out.size(), 1u) << "PC code " << code;
    EXPECT_EQ(platform::TranslateTerminalInput(out[0]),
              KeyAction::Pressed(Keystroke::Character(static_cast<std::uint8_t>(code))))
        << "PC code " << code;
  }
  iconv_close(toUtf8);
}

// Decoded keys go through the key table; typed characters become their PC codes or nothing.
TEST(KeyDecoderCharacters, DecodedInputAsThePcKeyboardReadsIt) {
  using Kind = KeyAction::Kind;
  EXPECT_EQ(platform::TranslateTerminalInput(P(K::A, Ctrl)), KeyAction::Pressed(Keystroke::Character(1)));
  // By the count that makes Ctrl+A character 1, Ctrl+C would be character 3; the key table gives a
  // break instead.
  EXPECT_EQ(platform::TranslateTerminalInput(P(K::C, Ctrl)), KeyAction::Of(Kind::Break));
  EXPECT_EQ(platform::TranslateTerminalInput(P(K::F1, Alt)), KeyAction::Pressed(Keystroke::Extended(104)));
  EXPECT_EQ(platform::TranslateTerminalInput(P(K::A)), KeyAction::Of(Kind::Ignored))
      << "a typing key named without its character types nothing";
  EXPECT_EQ(platform::TranslateTerminalInput(Ty('q')), KeyAction::Pressed(Keystroke::Character('q')));
  // The Unicode number is looked up and not cut to a byte: é is 233 in Unicode but 130 in the PC
  // set.
  EXPECT_EQ(platform::TranslateTerminalInput(Ty(U'\u00E9')), KeyAction::Pressed(Keystroke::Character(130)));
  // The euro sign has no place in the PC set, so it is ignored and no substitute character is
  // typed.
  EXPECT_EQ(platform::TranslateTerminalInput(Ty(U'\u20AC')), KeyAction::Of(Kind::Ignored));
}

}  // namespace
