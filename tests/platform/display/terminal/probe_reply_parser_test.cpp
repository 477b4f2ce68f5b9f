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
    {"mlterm", "\x1b[?2;3;0S\x1b[?63;1;2;3;4;7;29c", {.answered = true, .sixel = true}},
    {"xterm_vt340", "\x1b[?2;0;1000;850S\x1bP>|XTerm(379)\x1b\\\x1b[?63;1;2;4;6;9;15;16;22;28;29c",
     {.answered = true, .sixel = true, .sixelMaxWidth = 1000, .sixelMaxHeight = 850, .version = "XTerm(379)"}},
    {"kitty_with_version", "\x1b_Gi=31;OK\x1b\\\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62;c",
     {.answered = true, .kittyGraphics = true, .version = "kitty(0.26.5)"}},
    {"plain_vt220", "\x1b[?62;1;6c", {.answered = true}},
    {"device_class_4_is_not_sixel", "\x1b[?4;6c", {.answered = true}},
    {"geometry_without_fence", "\x1b[?2;0;640;480S", {.sixelMaxWidth = 640, .sixelMaxHeight = 480}},
    {"silent_terminal", "", {}},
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
  ExpectAbilities(parser.Abilities(), {true, true, true, 1000, 850, ""}, "byte by byte");
  EXPECT_TRUE(parser.Finished());
}

// Key sequences that begin like a reply are handed on whole, as soon as they part from one.
TEST(ProbeReplyParser, KeysThatLookLikeTheStartOfAReply) {
  const std::vector<std::string> keySequences = {
      "\x1b[A",        "\x1b[1;5P",   "\x1b_x",  "\x1b\x1b[B", "\x1b_\x1b_",
      "\x1b[?1;2$y",   "\x1b[?25h",   "\x1b[",   "\x1b_",      "\x1b",
      "\x1b[?\x1b[A",  "\x03",        "\xc3\xa9",  "\x1bP",  "\x1bPq",  "\x1bP>x",  "\x1bP>",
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

// A reply cut short by the next escape sequence is dropped, and what follows is read as usual.
TEST(ProbeReplyParser, ReplyCutShortIsDropped) {
  ProbeReplyParser parser;
  std::string keys;
  parser.Feed("\x1b_Gi=31;O\x1b[Aq", keys);
  EXPECT_EQ(keys, "\x1b[Aq");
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
