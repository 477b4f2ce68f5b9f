// The terminal's answers are taken out of the input, whatever the read boundaries, and the keys
// around them come out unchanged and in order.
#include "platform/display/terminal/probe_reply_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::ProbeReplyParser;
using platform::TerminalAbilities;

struct ReplyCase {
  const char* name;
  std::string input;
  TerminalAbilities expected;
};

const std::vector<ReplyCase> Replies = {
    {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?62;c", {.answered = true, .kittyGraphics = true}},
    {"kitty_refusal", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c", {.answered = true}},
    {"kitty_other_image", "\x1b_Gi=7;OK\x1b\\\x1b[?62;c", {.answered = true}},
    // Kitty on this machine reads the frame file that the second query names; over a link it cannot.
    {"kitty_reads_our_file", "\x1b_Gi=32;OK\x1b\\\x1b_Gi=31;OK\x1b\\\x1b[?62;c",
     {.answered = true, .kittyGraphics = true, .kittyReadsFiles = true}},
    {"kitty_over_a_link",
     "\x1b_Gi=32;EBADF:Failed to open file for graphics transmission with error: [2] No such file or "
     "directory\x1b\\\x1b_Gi=31;OK\x1b\\\x1b[?62;c",
     {.answered = true, .kittyGraphics = true}},
    {"mlterm", "\x1b[?2;3;0S\x1b[?63;1;2;3;4;7;29c", {.answered = true, .sixel = true}},
    {"xterm_vt340", "\x1b[?2;0;1000;850S\x1bP>|XTerm(379)\x1b\\\x1b[?63;1;2;4;6;9;15;16;22;28;29c",
     {.answered = true, .sixel = true, .sixelMaxWidth = 1000, .sixelMaxHeight = 850, .version = "XTerm(379)"}},
    {"kitty_with_version", "\x1b_Gi=31;OK\x1b\\\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62;c",
     {.answered = true, .kittyGraphics = true, .version = "kitty(0.26.5)"}},
    {"plain_vt220", "\x1b[?62;1;6c", {.answered = true}},
    {"device_class_4_is_not_sixel", "\x1b[?4;6c", {.answered = true}},
    {"geometry_without_fence", "\x1b[?2;0;640;480S", {.sixelMaxWidth = 640, .sixelMaxHeight = 480}},
    {"silent_terminal", "", {}},
    // A terminal set to 8-bit controls answers with CSI (0x9B), DCS (0x90), APC (0x9F) and ST (0x9C).
    {"xterm_8bit", "\x9b?2;0;1000;850S\x90>|XTerm(379)\x9c\x9b?63;1;2;4;6c",
     {.answered = true, .sixel = true, .sixelMaxWidth = 1000, .sixelMaxHeight = 850, .version = "XTerm(379)"}},
    {"kitty_8bit", "\x9fGi=31;OK\x9c\x9b?62c", {.answered = true, .kittyGraphics = true}},
    {"8bit_start_7bit_end", "\x90>|Mixed(1)\x1b\\\x9b?62c", {.answered = true, .version = "Mixed(1)"}},
};

TerminalAbilities Parse(const std::vector<std::string>& reads, std::string& keys) {
  ProbeReplyParser parser;
  for (const std::string& read : reads) parser.Feed(read, keys);
  parser.Expire(keys);
  return parser.Abilities();
}

void ExpectAbilities(const TerminalAbilities& got, const TerminalAbilities& expected, const std::string& where) {
  EXPECT_EQ(got.answered, expected.answered) << where;
  EXPECT_EQ(got.kittyGraphics, expected.kittyGraphics) << where;
  EXPECT_EQ(got.kittyReadsFiles, expected.kittyReadsFiles) << where;
  EXPECT_EQ(got.sixel, expected.sixel) << where;
  EXPECT_EQ(got.sixelMaxWidth, expected.sixelMaxWidth) << where;
  EXPECT_EQ(got.sixelMaxHeight, expected.sixelMaxHeight) << where;
  EXPECT_EQ(got.version, expected.version) << where;
}

// Every reply shape, cut into two reads at every byte, with keys typed before, between and after.
TEST(ProbeReplyParser, EveryReplySplitAtEveryByteWithKeysAround) {
  const std::string before = "a\x1b[A", after = "q\x1bOP\x1b";
  for (const ReplyCase& c : Replies) {
    const std::string whole = before + c.input + after;
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
      std::string keys;
      const TerminalAbilities got = Parse({whole.substr(0, cut), whole.substr(cut)}, keys);
      const std::string where = std::string(c.name) + " cut at " + std::to_string(cut);
      ExpectAbilities(got, c.expected, where);
      EXPECT_EQ(keys, before + after) << where;
    }
  }
}

TEST(ProbeReplyParser, ByteByByteWithKeysBetweenReplies) {
  const std::string input = "x\x1b_Gi=31;OK\x1b\\y\x1b[?2;0;1000;850Sz\x1b[?62;4c";
  ProbeReplyParser parser;
  std::string keys;
  for (const char byte : input) parser.Feed(std::string_view(&byte, 1), keys);
  EXPECT_EQ(keys, "xyz");
  ExpectAbilities(parser.Abilities(),
                  {.answered = true, .kittyGraphics = true, .sixel = true, .sixelMaxWidth = 1000, .sixelMaxHeight = 850},
                  "byte by byte");
  EXPECT_TRUE(parser.Finished());
}

// Key sequences that begin like a reply are handed on whole, as soon as they part from one.
TEST(ProbeReplyParser, KeysThatLookLikeTheStartOfAReply) {
  const std::vector<std::string> keySequences = {
      "\x1b[A", "\x1b[1;5P", "\x1b_x", "\x1b\x1b[B", "\x1b_\x1b_", "\x1b[", "\x1b_", "\x1b", "\x03", "\xc3\xa9",
      "\x1bP", "\x1bPq", "\x1bP>x", "\x1bP>",
      // Typed UTF-8 whose continuation bytes are the 8-bit introducers: U+00DB, U+00D0, U+00DF (ß),
      // and 0x9B as the last byte of a three-byte character (U+201B).
      "\xc3\x9b?62c", "\xc3\x90>|", "\xc3\x9fG", "\xe2\x80\x9b?1c",
      // 8-bit introducers that no reply follows.
      "\x9b", "\x9b" "A", "\x90x", "\x9fx", "\x90>x",
  };
  for (const std::string& sequence : keySequences) {
    std::string keys;
    ProbeReplyParser parser;
    parser.Feed(sequence, keys);
    parser.Expire(keys);
    EXPECT_EQ(keys, sequence) << "sequence of " << sequence.size() << " bytes";
    EXPECT_FALSE(parser.Waiting());
  }
}

// A lone ESC is held only while it might start a reply; the timeout gives it back as the Esc key.
TEST(ProbeReplyParser, HeldEscapeIsGivenBackAtTheTimeout) {
  ProbeReplyParser parser;
  std::string keys;
  parser.Feed("\x1b", keys);
  EXPECT_TRUE(parser.Waiting());
  EXPECT_EQ(keys, "");
  parser.Expire(keys);
  EXPECT_EQ(keys, "\x1b");
  EXPECT_FALSE(parser.Waiting());
}

// Only a terminal begins a sequence so: whatever its body holds, it is the terminal's, and a body
// out of shape drops the reply whole, up to the reply's own end; the keys after it are read as usual.
TEST(ProbeReplyParser, RepliesOutOfShapeAreDroppedWhole) {
  const struct {
    const char* name;
    std::string input;
  } cases[] = {
      {"a NUL inside the device attributes", std::string("\x1b[?62;\0" "4c", 9)},
      {"a letter inside the device attributes", "\x1b[?62;x4c"},
      {"a reply of another kind", "\x1b[?1;2$y\x1b[?25h"},
      {"an ESC inside kitty's reply", "\x1b_Gi=31;\x1bqOK\x1b\\"},
      {"a control character in the version", "\x1bP>|XT\x01erm(1)\x1b\\"},
      {"an overlong version", "\x1bP>|" + std::string(300, 'v') + "\x1b\\"},
      {"the device attributes cut short by the next sequence", "\x1b[?62;4"},
      {"the same in 8 bits", "\x9b?62;\x01" "4c\x9b?1;2$y"},
  };
  for (const auto& c : cases) {
    const std::string after = "\x1b[Aq";  // Up, then q: an ESC begins a new sequence.
    std::string keys;
    ProbeReplyParser parser;
    parser.Feed("a" + c.input + after, keys);
    parser.Expire(keys);
    EXPECT_EQ(keys, "a" + after) << c.name;
    EXPECT_EQ(parser.Abilities(), TerminalAbilities{}) << c.name;
  }
}

// A reply cut short holds the input only until the timeout: then it is dropped, and what comes
// after is keys, an Esc an Esc.
TEST(ProbeReplyParser, AReplyCutShortExpiresLikeItsFirstBytes) {
  for (const std::string& start : {std::string("\x1b_Gi=31;OK"), std::string("\x1bP>|XTerm(3"), std::string("\x1b[?62;"),
                                   std::string("\x9b?6"), std::string("\x9fGi=31")}) {
    ProbeReplyParser parser;
    std::string keys;
    parser.Feed(start, keys);
    EXPECT_TRUE(parser.Waiting()) << "a started reply must be timed out like its first bytes";
    parser.Expire(keys);
    EXPECT_FALSE(parser.Waiting());
    EXPECT_EQ(keys, "");
    parser.Feed("q\x1b", keys);
    parser.Expire(keys);
    EXPECT_EQ(keys, "q\x1b") << "after a reply cut short, an Esc is the Esc key";
  }
  // Cut short just after an ESC: no terminator came in time, so the ESC was the Esc key.
  ProbeReplyParser parser;
  std::string keys;
  parser.Feed("\x1b_Gi=31;OK\x1b", keys);
  parser.Expire(keys);
  EXPECT_EQ(keys, "\x1b");
  EXPECT_FALSE(parser.Abilities().kittyGraphics);
}

// After the fence the answers to later queries are still taken out, among keys, split anywhere:
// device attributes are counted and change nothing, a sixel geometry replaces the one known.
TEST(ProbeReplyParser, AfterTheFenceLaterAnswersAreTakenOutAndCounted) {
  const std::string later = "a\x1b[?62;4cb\x1b[?2;0;1400;1000S\x1b[?62;cq\x1b[A";
  for (std::size_t split = 0; split <= later.size(); ++split) {
    ProbeReplyParser parser;
    std::string keys;
    parser.Feed("\x1b[?2;0;960;650S\x1b[?62;c", keys);
    ASSERT_TRUE(parser.Finished());
    parser.Feed(later.substr(0, split), keys);
    parser.Feed(later.substr(split), keys);
    EXPECT_EQ(keys, "abq\x1b[A") << split;
    EXPECT_EQ(parser.TakeLaterAnswers(), 2) << split;
    EXPECT_EQ(parser.TakeLaterAnswers(), 0);
    EXPECT_FALSE(parser.Abilities().sixel) << "the start-up answer said no sixel";
    EXPECT_EQ(parser.Abilities().sixelMaxWidth, 1400);
    EXPECT_EQ(parser.Abilities().sixelMaxHeight, 1000);
  }
}

TEST(ProbeReplyParser, OverlongRepliesAndHugeNumbersAreBounded) {
  ProbeReplyParser parser;
  std::string keys;
  parser.Feed("\x1b_Gi=31;" + std::string(10000, 'E') + "\x1b\\", keys);
  parser.Feed("\x1b[?2;0;99999999999999999999;5S\x1b[?62c", keys);
  EXPECT_EQ(keys, "");
  EXPECT_FALSE(parser.Abilities().kittyGraphics);
  EXPECT_EQ(parser.Abilities().sixelMaxWidth, 1'000'000);
  EXPECT_TRUE(parser.Finished());
}

}  // namespace
