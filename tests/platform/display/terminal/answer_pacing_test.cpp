// Frames paced by the terminal's answers, on a simulated link: the terminal answers a frame's
// query once every byte before it has crossed the link at its rate and the answer has come back.
// A program that always has a newer frame must then never build a backlog (a key's frame is drawn
// within about two frames' time on the link), must reach but not pass 60 frames a second where the
// link carries them, and must keep going, slowly, when the terminal stops answering.
#include "platform/display/terminal/answer_pacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

namespace {

using platform::AnswerPacing;
using platform::WallClock;
using namespace std::chrono_literals;

// A link of a given rate and round trip, and the terminal at its end.
class SimulatedLink {
 public:
  SimulatedLink(double bytesPerSecond, WallClock::duration roundTrip) : rate_(bytesPerSecond), roundTrip_(roundTrip) {}

  // The frame goes out now; returns when its answer arrives.
  WallClock::time_point Send(WallClock::time_point now, std::size_t bytes) {
    const WallClock::time_point from = std::max(now + roundTrip_ / 2, linkFreeAt_);
    linkFreeAt_ = from + std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(static_cast<double>(bytes) / rate_));
    answers_.push_back(linkFreeAt_ + roundTrip_ / 2);
    return answers_.back();
  }
  // Answers that have arrived by `now`, taken in order.
  int Arrived(WallClock::time_point now) {
    int count = 0;
    while (!answers_.empty() && answers_.front() <= now) {
      answers_.pop_front();
      ++count;
    }
    return count;
  }

 private:
  double rate_;
  WallClock::duration roundTrip_;
  WallClock::time_point linkFreeAt_{};
  std::deque<WallClock::time_point> answers_;
};

struct Played {
  std::vector<WallClock::time_point> starts;
  std::vector<WallClock::time_point> drawn;  // When each frame's answer came.
  int mostUnanswered = 0;
};

// A program with a new frame always ready, for `length`, stepping the clock by a tenth of a millisecond.
Played Play(SimulatedLink& link, std::size_t frameBytes, WallClock::duration length, bool terminalAnswers = true) {
  AnswerPacing pacing;
  Played played;
  const WallClock::time_point begin = WallClock::time_point{} + 1h;
  for (WallClock::time_point now = begin; now < begin + length; now += 100us) {
    if (terminalAnswers) {
      for (int answers = link.Arrived(now); answers > 0; --answers) pacing.TerminalDrew(now);
    }
    if (pacing.NextFrameAt() <= now) {
      pacing.FrameStarted(now, frameBytes);
      played.starts.push_back(now);
      played.drawn.push_back(link.Send(now, frameBytes));
    }
    played.mostUnanswered = std::max(played.mostUnanswered, pacing.Unanswered());
  }
  return played;
}

// A key typed at any moment shows with the first frame started after it: the time from the key to
// that frame's answer is what the user waits.
WallClock::duration WorstKeyToScreen(const Played& played) {
  WallClock::duration worst{};
  for (std::size_t i = 1; i < played.starts.size(); ++i) {
    // The worst moment for a key is just after the frame before started.
    worst = std::max(worst, played.drawn[i] - (played.starts[i - 1] + 1ms));
  }
  return worst;
}

TEST(AnswerPacing, ASlowLinkNeverQueuesFramesBehindAKey) {
  struct LinkCase {
    double bytesPerSecond;
    std::size_t frameBytes;
  };
  const std::vector<LinkCase> cases = {{256'000, 30'000}, {1'000'000, 30'000}, {256'000, 200'000},
                                       {32'000, 8'000}, {4'000'000, 100'000}};
  for (const LinkCase& c : cases) {
    SimulatedLink link(c.bytesPerSecond, 20ms);
    const Played played = Play(link, c.frameBytes, 20s);
    const auto frameTime = std::chrono::duration<double>(static_cast<double>(c.frameBytes) / c.bytesPerSecond);
    // Behind a key: the frames on the link (two only where each takes less than the time a second
    // frame may wait), then its own, a round trip and a period.
    const int ahead = frameTime < AnswerPacing::SecondFrameWithin ? 2 : 1;
    const auto bound = (1 + ahead) * frameTime + 20ms + AnswerPacing::MinimumPeriod + 5ms;
    EXPECT_LE(std::chrono::duration<double>(WorstKeyToScreen(played)).count(), bound.count())
        << c.bytesPerSecond << " B/s, frames of " << c.frameBytes;
    EXPECT_LE(played.mostUnanswered, AnswerPacing::MostUnanswered);
    // Nor is the link left idle for long: frames follow each other at most of what it carries.
    const double carried = static_cast<double>(played.starts.size() * c.frameBytes) / 20.0;
    EXPECT_GE(carried, 0.75 * std::min(c.bytesPerSecond, 60.0 * static_cast<double>(c.frameBytes)))
        << c.bytesPerSecond << " B/s, frames of " << c.frameBytes;
  }
}

TEST(AnswerPacing, AFastLinkGetsSixtyFramesASecondAndNoMore) {
  SimulatedLink link(100e6, 1ms);
  const Played played = Play(link, 20'000, 10s);
  EXPECT_GE(played.starts.size(), 597u);
  EXPECT_LE(played.starts.size(), 601u);
  for (std::size_t i = 1; i < played.starts.size(); ++i) {
    ASSERT_GE(played.starts[i] - played.starts[i - 1], AnswerPacing::MinimumPeriod);
  }
}

TEST(AnswerPacing, TheRateAndRoundTripComeFromTheAnswers) {
  SimulatedLink link(500'000, 30ms);
  AnswerPacing pacing;
  const WallClock::time_point begin = WallClock::time_point{} + 1h;
  for (WallClock::time_point now = begin; now < begin + 5s; now += 1ms) {
    for (int answers = link.Arrived(now); answers > 0; --answers) pacing.TerminalDrew(now);
    if (pacing.NextFrameAt() <= now) {
      pacing.FrameStarted(now, 50'000);
      link.Send(now, 50'000);
    }
  }
  // 50 kB frames one at a time: 100 ms on the link and a round trip of 30 ms each.
  EXPECT_NEAR(pacing.BytesPerSecond(), 50e3 / 0.130, 20e3);
  // A frame waits for none before it: its time on the link plus the round trip.
  using Milliseconds = std::chrono::duration<double, std::milli>;
  EXPECT_NEAR(Milliseconds(pacing.LastRoundTrip()).count(), 100 + 30, 15);
}

// A terminal that stops answering (a stalled link, a paused terminal) never stops the frames for
// good nor lets them pile up: after the first two, one goes out each time answers are given up on.
TEST(AnswerPacing, ATerminalThatStopsAnsweringGetsOneFrameEachTimeAnAnswerIsGivenUp) {
  SimulatedLink link(1e6, 1ms);
  const Played played = Play(link, 10'000, 10s, false);
  const auto expected = static_cast<std::size_t>(AnswerPacing::MostUnanswered + 10s / AnswerPacing::AnswerLostAfter);
  EXPECT_GE(played.starts.size(), expected - 1);
  EXPECT_LE(played.starts.size(), expected);
}

// Answers that come after their frames were given up on are not taken for the newer frames' answers.
TEST(AnswerPacing, LateAnswersOfFramesGivenUpOnAreNotCountedTwice) {
  AnswerPacing pacing;
  WallClock::time_point now = WallClock::time_point{} + 1h;
  pacing.FrameStarted(now, 100);
  pacing.FrameStarted(now + 20ms, 100);
  now += AnswerPacing::AnswerLostAfter + 30ms;
  ASSERT_LE(pacing.NextFrameAt(), now);
  pacing.FrameStarted(now, 100);  // The first two are given up on.
  EXPECT_EQ(pacing.Unanswered(), 1);
  pacing.TerminalDrew(now + 1ms);  // Their late answers...
  pacing.TerminalDrew(now + 2ms);
  EXPECT_EQ(pacing.Unanswered(), 1);  // ...leave the newest still awaited.
  pacing.TerminalDrew(now + 3ms);
  EXPECT_EQ(pacing.Unanswered(), 0);
}

}  // namespace
