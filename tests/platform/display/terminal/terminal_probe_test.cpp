// The probe and the keyboard together, as the terminal front end drives them: the queries out,
// the answers taken from the input whenever they come, the keys typed meanwhile kept in order,
// and the time after an ESC that tells a lone Esc from a sequence.
#include "platform/display/terminal/terminal_probe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/terminal/terminal_keyboard.h"
#include "support/fake_wall_clock.h"

namespace platform {
namespace {

using std::chrono::milliseconds;

using testing_support::FakeWallClock;
WallClock::time_point& fakeNow = testing_support::fakeWallNow;

class RecordingTerminal final : public TerminalWriter {
 public:
  std::size_t WriteSome(std::string_view bytes) override {
    written.append(bytes);
    return bytes.size();
  }
  void WriteAll(std::string_view bytes) override { written.append(bytes); }
  std::string written;
};

class KeyRecorder final : public InputSink {
 public:
  void DeliverKey(Keystroke key) override { keys.push_back(key); }
  void DeliverBreak() override { ++breaks; }
  void DeliverQuit() override {}
  void DeliverCommand(PlatformCommand) override {}
  std::vector<Keystroke> keys;
  int breaks = 0;
};

const std::string XtermAnswers = "\x1b[?2;0;1000;850S\x1bP>|XTerm(379)\x1b\\\x1b[?63;1;2;4;6;9;15;16;22;28;29c";

class TerminalProbeTest : public ::testing::Test {
 protected:
  TerminalProbeTest() { fakeNow = start_; }

  const WallClock::time_point start_ = WallClock::time_point(std::chrono::hours(1));
  RecordingTerminal terminal_;
  TerminalProbe probe_{terminal_, &FakeWallClock};
  TerminalKeyboard keyboard_{probe_, KeyDecoder::Family::Common, &FakeWallClock};
  KeyRecorder sink_;
};

TEST_F(TerminalProbeTest, AsksOnceAndWaitsUntilTheFenceAnswers) {
  EXPECT_FALSE(probe_.Awaiting()) << "nothing asked yet";
  probe_.Ask();
  EXPECT_EQ(terminal_.written, ProbeQueries);
  EXPECT_EQ(probe_.Deadline(), start_ + ProbeTimeout);
  EXPECT_TRUE(probe_.Awaiting());
  keyboard_.Take(XtermAnswers.substr(0, 20));
  EXPECT_TRUE(probe_.Awaiting());
  keyboard_.Take(XtermAnswers.substr(20));
  EXPECT_FALSE(probe_.Awaiting());
  EXPECT_TRUE(probe_.Abilities().sixel);
  EXPECT_EQ(probe_.Abilities().sixelMaxWidth, 1000);
  EXPECT_EQ(probe_.Abilities().version, "XTerm(379)");
  EXPECT_FALSE(keyboard_.Deliver(sink_)) << "an answer reached the program as keys";
}

TEST_F(TerminalProbeTest, ASilentTerminalIsWaitedForOneSecondOnly) {
  probe_.Ask();
  fakeNow = start_ + ProbeTimeout - milliseconds(1);
  EXPECT_TRUE(probe_.Awaiting());
  fakeNow = start_ + ProbeTimeout;
  EXPECT_FALSE(probe_.Awaiting());
  EXPECT_FALSE(probe_.Abilities().answered);
}

// Keys typed while the answers come are kept, in order, for the first delivery; an answer that
// comes after the wait, from a slow terminal, is still taken out.
TEST_F(TerminalProbeTest, KeysTypedMeanwhileAreKeptAndLateAnswersTakenOut) {
  probe_.Ask();
  keyboard_.Take("a\x1b_Gi=31;OK\x1b\\b");
  fakeNow = start_ + ProbeTimeout;
  ASSERT_FALSE(probe_.Awaiting());
  keyboard_.Take("c" + XtermAnswers + "d");
  ASSERT_TRUE(keyboard_.Deliver(sink_));
  const std::vector<Keystroke> expected = {Keystroke::Character('a'), Keystroke::Character('b'),
                                           Keystroke::Character('c'), Keystroke::Character('d')};
  EXPECT_EQ(sink_.keys, expected);
}

TEST_F(TerminalProbeTest, ALoneEscIsTheEscKeyOnceTheTimeoutPasses) {
  keyboard_.Take("\x1b");
  ASSERT_EQ(keyboard_.ExpiresAt(), start_ + EscapeTimeout);
  fakeNow = start_ + EscapeTimeout - milliseconds(1);
  keyboard_.ExpireIfDue();
  EXPECT_FALSE(keyboard_.Deliver(sink_)) << "decided before its time: a sequence could still follow";
  fakeNow = start_ + EscapeTimeout;
  keyboard_.ExpireIfDue();
  ASSERT_TRUE(keyboard_.Deliver(sink_));
  ASSERT_EQ(sink_.keys.size(), 1u);
  EXPECT_EQ(sink_.keys[0].code, 27);
  EXPECT_EQ(keyboard_.ExpiresAt(), std::nullopt);
}

// While the answers are awaited an ESC may begin one; if nothing follows, it was the Esc key.
TEST_F(TerminalProbeTest, AnEscTypedWhileAnswersAreAwaitedIsStillTheEscKey) {
  probe_.Ask();
  keyboard_.Take("\x1b");
  EXPECT_TRUE(probe_.Holding());
  fakeNow = start_ + EscapeTimeout;
  keyboard_.ExpireIfDue();
  ASSERT_TRUE(keyboard_.Deliver(sink_));
  ASSERT_EQ(sink_.keys.size(), 1u);
  EXPECT_EQ(sink_.keys[0].code, 27);
}

// A terminal that answers only the start of a reply, with no terminator and no fence: the reply
// is given up after the Esc timeout, and the keys after it (q, Ctrl+C, Esc alone) reach the program.
TEST_F(TerminalProbeTest, AnAnswerCutShortGivesWayToTheKeysAfterIt) {
  probe_.Ask();
  keyboard_.Take("\x1b_Gi=31;OK");
  ASSERT_EQ(keyboard_.ExpiresAt(), start_ + EscapeTimeout) << "nothing would ever decide the held bytes";
  fakeNow = start_ + EscapeTimeout;
  keyboard_.ExpireIfDue();
  EXPECT_FALSE(keyboard_.Deliver(sink_)) << "the answer's bytes reached the program as keys";
  fakeNow = start_ + std::chrono::seconds(2);
  keyboard_.Take("q\x03\x1b");
  fakeNow += EscapeTimeout;
  keyboard_.ExpireIfDue();
  ASSERT_TRUE(keyboard_.Deliver(sink_));
  ASSERT_EQ(sink_.keys.size(), 2u);
  EXPECT_EQ(sink_.keys[0], Keystroke::Character('q'));
  EXPECT_EQ(sink_.keys[1].code, 27) << "an Esc after the cut answer must be the Esc key, not Alt";
  EXPECT_EQ(sink_.breaks, 1);
}

}  // namespace
}  // namespace platform
