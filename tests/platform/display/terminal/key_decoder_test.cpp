// The key decoder as a table: the bytes terminals send, the PC codes that must come out.
#include "platform/display/terminal/key_decoder.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cctype>
#include <string>
#include <vector>

namespace platform {

// Feeds byte strings to a key decoder and compares the keys and break requests that come out with
// tables of expected results. The first table is run three ways, whole, cut in two at each
// position, and byte by byte, so state kept between calls to Feed is tested as well. The second
// table holds input that stops in the middle of a sequence, where Expire has to settle what the
// bytes meant. A last test takes its reference from iconv instead of a table. Inputs are printed
// by overloads that live in the namespace of the type they print, where GoogleTest finds them by
// argument-dependent lookup.
void PrintTo(const TerminalInput& input, std::ostream* os) {
  // The prefix keeps the two kinds of key apart in failure messages: X(72) prints as 0+72, while
  // C('H'), also 72, prints as plain 72. The int conversions make the stream write numbers where
  // it would write raw characters.
  if (input.isBreak) *os << "Break";
  else if (input.key.extended) *os << "0+" << int{input.key.scan};
  else *os << int{input.key.code};
}

}  // namespace platform

namespace {

using platform::KeyDecoder;
using platform::Keystroke;
using platform::TerminalInput;
using Inputs = std::vector<TerminalInput>;

TerminalInput C(std::uint8_t code) { return TerminalInput::Key(Keystroke::Character(code)); }
TerminalInput X(std::uint8_t scan) { return TerminalInput::Key(Keystroke::Extended(scan)); }
const TerminalInput Break = TerminalInput::Break();

// GoogleTest accepts only letters, digits and underscores in a test name, so "Ctrl+@ is a two-code
// key" becomes Ctrl___is_a_two_code_key. Labels in one table must still differ after this, as
// duplicate names are refused.
std::string TestName(std::string_view what) {
  std::string name;
  // The cast is needed because isalnum is undefined for negative values, which a plain char can
  // hold.
  for (const char c : what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

struct DecodeCase {
  const char* what;
  // A std::string, not a C string, because the Ctrl+@ case is a single zero byte, which would end
  // a C string at once.
  std::string bytes;
  Inputs expected;
  // The family matters where terminals disagree: "\033[25~" is X(86) by default but X(84) for the
  // Linux console.
  KeyDecoder::Family family = KeyDecoder::Family::Common;
};

// Each row must end with its last sequence complete, since WholeInput expects nothing left
// waiting. Rows whose sequence gives no key mostly add a plain letter, which shows that decoding
// resumes at the right byte. An xterm modifier is one plus Shift 1, Alt 2 and Ctrl 4, so
// "\033[1;8P" holds all three and must give the Ctrl code, 94. Literals such as "\xe9" "a" are
// split because a hex escape would otherwise take in the following letter.
const std::vector<DecodeCase> DecodeCases = {
    {"printable ASCII", "aQ ~", {C('a'), C('Q'), C(' '), C('~')}},
    {"Enter and Tab", "\r\t", {C(13), C(9)}},
    {"Backspace as DEL and as BS", "\x7f\x08", {C(8), C(8)}},
    {"Ctrl+A and Ctrl+Z", "\x01\x1a", {C(1), C(26)}},
    {"Ctrl+C is the break request", "\x03", {Break}},
    {"Ctrl+@ is a two-code key", std::string(1, '\0'), {X(3)}},

    {"xterm arrows", "\033[A\033[B\033[C\033[D", {X(72), X(80), X(77), X(75)}},
    {"xterm Home and End", "\033[H\033[F", {X(71), X(79)}},
    {"application-mode arrows", "\033OA\033OB\033OC\033OD", {X(72), X(80), X(77), X(75)}},
    {"application-mode Home and End", "\033OH\033OF", {X(71), X(79)}},
    {"VT220 editing keys", "\033[1~\033[2~\033[3~\033[4~\033[5~\033[6~", {X(71), X(82), X(83), X(79), X(73), X(81)}},
    {"rxvt Home and End", "\033[7~\033[8~", {X(71), X(79)}},

    {"F1..F4 as SS3", "\033OP\033OQ\033OR\033OS", {X(59), X(60), X(61), X(62)}},
    {"F1..F5 as VT220 numbers", "\033[11~\033[12~\033[13~\033[14~\033[15~", {X(59), X(60), X(61), X(62), X(63)}},
    {"F6..F10", "\033[17~\033[18~\033[19~\033[20~\033[21~", {X(64), X(65), X(66), X(67), X(68)}},
    {"F11 and F12", "\033[23~\033[24~", {X(133), X(134)}},
    {"Linux console F1..F5", "\033[[A\033[[B\033[[C\033[[D\033[[E", {X(59), X(60), X(61), X(62), X(63)}},

    {"xterm Shift, Ctrl, Alt+F1", "\033[1;2P\033[1;5P\033[1;3P", {X(84), X(94), X(104)}},
    {"xterm Shift+F5 and Ctrl+F10", "\033[15;2~\033[21;5~", {X(88), X(103)}},
    {"xterm Alt+F9 and Alt+F10", "\033[20;3~\033[21;3~", {X(112), X(113)}},
    {"xterm Shift+F11/F12", "\033[23;2~\033[24;2~", {X(135), X(136)}},
    {"xterm Ctrl+F11/F12", "\033[23;5~\033[24;5~", {X(137), X(138)}},
    {"xterm Alt+F11/F12", "\033[23;3~\033[24;3~", {X(139), X(140)}},
    {"Ctrl wins over Shift and Alt", "\033[1;8P", {X(94)}},
    {"old xterm modifier inside SS3", "\033O2P\033O5S", {X(84), X(97)}},
    {"rxvt Ctrl+F1 and Ctrl+F12", "\033[11^\033[24^", {X(94), X(138)}},
    {"rxvt Shift+F11 and Shift+F12", "\033[23$\033[24$", {X(135), X(136)}},
    {"rxvt Shift+F3 and Shift+F10", "\033[25~\033[34~", {X(86), X(93)}},
    {"Linux console Shift+F1 and Shift+F8", "\033[25~\033[34~", {X(84), X(91)}, KeyDecoder::Family::LinuxConsole},

    {"xterm Ctrl+Left/Right", "\033[1;5D\033[1;5C", {X(115), X(116)}},
    {"xterm Alt+Up and Shift+Up", "\033[1;3A\033[1;2A", {X(152), X(72)}},
    {"Ctrl+PgUp and Alt+Del", "\033[5;5~\033[3;3~", {X(132), X(163)}},
    {"rxvt Ctrl+Home and Shift+Insert", "\033[7^\033[2$", {X(119), X(82)}},
    {"rxvt Ctrl+Left and Shift+Right", "\033Od\033[c", {X(115), X(77)}},
    {"rxvt Alt+Up as ESC ESC", "\033\033[A", {X(152)}},
    {"Shift+Tab", "\033[Z", {X(15)}},

    {"Alt+letters, either case", "\033q\033Q\033m\033a\033z\033P", {X(16), X(16), X(50), X(30), X(44), X(25)}},
    {"Alt+digits", "\033" "1\033" "9\033" "0", {X(120), X(128), X(129)}},
    {"Alt+minus and Alt+equals", "\033-\033=", {X(130), X(131)}},
    {"Alt with a character without a PC code", "\033!x", {C('x')}},
    {"Esc before Alt+X", "\033\033x", {C(27), X(45)}},
    {"Esc before a control key", "\033\r", {C(27), C(13)}},
    {"Esc before Ctrl+C", "\033\x03", {C(27), Break}},

    {"UTF-8 in the PC set", "\xc3\xa9\xc3\xbc\xc2\xa3\xc3\x9f\xe2\x96\x91", {C(130), C(129), C(156), C(225), C(176)}},
    {"UTF-8 outside the PC set", "a\xe2\x82\xac" "b\xf0\x9f\x98\x80" "c", {C('a'), C('b'), C('c')}},
    {"a broken UTF-8 character", "\xe9" "a", {C('a')}},
    {"overlong UTF-8", "\xc0\xa0\xe0\x83\xa9" "d", {C('d')}},
    {"stray continuation bytes", "\x80\xbf" "e", {C('e')}},
    {"Alt with UTF-8", "\033\xc3\xa9" "f", {C('f')}},

    {"unknown tilde number", "\033[99~x", {C('x')}},
    {"terminal reply with a private marker", "\033[?1;2cy", {C('y')}},
    {"too many parameters", "\033[1;2;3Az", {C('z')}},
    {"bracketed paste marks", "\033[200~p\033[201~", {C('p')}},
    {"focus reports", "\033[I\033[O", {}},
    {"mouse report", "\033[<0;1;1Mq", {C('q')}},
    {"modifier out of range", "\033[1;99Aw", {C('w')}},
    {"an intermediate byte", "\033[1 qv", {C('v')}},
    {"an OSC reply ended by BEL", "\033]11;rgb:0000/0000/0000\x07k", {C('k')}},
    {"an APC reply ended by ST", "\033_Gi=1;OK\033\\k", {C('k')}},
    {"an over-long sequence", "\033[" + std::string(40, '1') + "~k", {C('k')}},
    {"unknown SS3 final", "\033Oz", {}},
    {"a sequence broken by Ctrl+C", "\033[1\x03", {Break}},
    {"a sequence broken by another", "\033[1\033[A", {X(72)}},
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.what; }

class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, WholeInput) {
  KeyDecoder decoder(GetParam().family);
  Inputs out;
  decoder.Feed(GetParam().bytes, out);
  EXPECT_EQ(out, GetParam().expected);
  EXPECT_FALSE(decoder.Waiting());
}

// However the bytes are split between reads, the same keys come out.
TEST_P(DecodeTable, EverySplitIntoTwoReads) {
  const std::string& bytes = GetParam().bytes;
  // Both parts are non-empty at each cut; a one-byte case has no cut and runs no iteration.
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
    KeyDecoder decoder(GetParam().family);
    Inputs out;
    decoder.Feed(bytes.substr(0, cut), out);
    // The list is not cleared between the calls, so the second must append to what the first gave.
    decoder.Feed(bytes.substr(cut), out);
    EXPECT_EQ(out, GetParam().expected) << "split after byte " << cut;
  }
}

TEST_P(DecodeTable, OneByteAtATime) {
  KeyDecoder decoder(GetParam().family);
  Inputs out;
  // The length is passed because a lone char has no terminator. The view dies with the loop
  // variable, so the decoder cannot go back to earlier bytes through it.
  for (const char byte : GetParam().bytes) decoder.Feed(std::string_view(&byte, 1), out);
  EXPECT_EQ(out, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Terminals, DecodeTable, ::testing::ValuesIn(DecodeCases),
                         [](const auto& paramInfo) { return TestName(paramInfo.param.what); });

// Separates the keys that Feed gives at once from those that only Expire gives.
struct ExpireCase {
  const char* what;
  std::string bytes;
  Inputs beforeTimeout;
  Inputs atTimeout;
};

// Two ESCs must be held back because "\033\033[A" is a single key, Alt+Up. ESC O is likewise the
// start of an arrow or function key until the timeout makes it Alt+O.
const std::vector<ExpireCase> ExpireCases = {
    {"a lone ESC is the Esc key", "\033", {}, {C(27)}},
    {"two lone ESCs", "\033\033", {}, {C(27), C(27)}},
    {"a key, then a lone ESC", "x\033", {C('x')}, {C(27)}},
    {"ESC O alone is Alt+O", "\033O", {}, {X(24)}},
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
  EXPECT_TRUE(decoder.Waiting());
  // Cleared so that the next comparison sees only what Expire adds.
  out.clear();
  decoder.Expire(out);
  EXPECT_EQ(out, GetParam().atTimeout);
  EXPECT_FALSE(decoder.Waiting());
  // What comes after the timeout starts afresh.
  out.clear();
  // An ESC left over from before would turn this into ESC ESC [ B, an Alt key, and the comparison
  // would fail.
  decoder.Feed("\033[Ba", out);
  EXPECT_EQ(out, (Inputs{X(80), C('a')}));
}

INSTANTIATE_TEST_SUITE_P(Timeouts, ExpireTable, ::testing::ValuesIn(ExpireCases),
                         [](const auto& paramInfo) { return TestName(paramInfo.param.what); });

// Every character of the PC set's upper half, typed as UTF-8, gives its own PC code; the
// reference is the C library's own table of the PC character set.
TEST(KeyDecoderCharacters, TheWholeUpperHalfOfThePcSetRoundTrips) {
  iconv_t toUtf8 = iconv_open("UTF-8", "IBM437");
  // iconv_open reports failure as -1 cast to its handle type, not as null.
  ASSERT_NE(toUtf8, reinterpret_cast<iconv_t>(-1)) << "the C library has no IBM437 table";
  // The counter is an int because an 8-bit one would wrap before reaching 256 and never end the
  // loop.
  for (int code = 128; code < 256; ++code) {
    char in = static_cast<char>(code);
    char utf8[8] = {};
    char* inPointer = &in;
    char* outPointer = utf8;
    std::size_t inLeft = 1, outLeft = sizeof utf8;
    ASSERT_NE(iconv(toUtf8, &inPointer, &inLeft, &outPointer, &outLeft), static_cast<std::size_t>(-1));
    KeyDecoder decoder;
    Inputs out;
    // iconv lowers outLeft by the bytes it writes: for code 130, two bytes in UTF-8, 6 of 8 remain
    // and the view is 2 long.
    decoder.Feed(std::string_view(utf8, sizeof utf8 - outLeft), out);
    EXPECT_EQ(out, (Inputs{C(static_cast<std::uint8_t>(code))})) << "PC code " << code;
  }
  iconv_close(toUtf8);
}

}  // namespace
