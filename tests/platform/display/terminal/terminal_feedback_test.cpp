// The platform's status in the title, or on the bottom line for two seconds where no title shows.
#include "platform/display/terminal/terminal_feedback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_wall_clock.h"

namespace platform {
namespace {

using std::chrono::milliseconds;

using testing_support::FakeWallClock;
WallClock::time_point& fakeNow = testing_support::fakeWallNow;
TerminalSize FakeSize() { return {40, 12, 0, 0}; }

const WallClock::time_point Start = WallClock::time_point(std::chrono::hours(1));

TEST(TerminalFeedback, TheTitleNamesTheModeAndTheStatusWithoutControlCharacters) {
  fakeNow = Start;
  TerminalFeedback feedback(true, "sixel", &FakeSize, &FakeWallClock);
  EXPECT_EQ(feedback.Show("speed 2x"), "\x1b]2;dromb-demo (sixel) - speed 2x\a");
  EXPECT_EQ(feedback.Show(""), "\x1b]2;dromb-demo (sixel)\a");
  EXPECT_EQ(feedback.Show("saved \a\x1b]0;x\x7f"), "\x1b]2;dromb-demo (sixel) - saved   ]0;x \a");
  EXPECT_EQ(feedback.ClearAt(), std::nullopt) << "a title needs no clearing";
}

// The first status (the speed at the start) is not put over the picture; later ones are, cut to
// the line, and taken away after two seconds.
TEST(TerminalFeedback, WithoutTitlesTheBottomLineShowsTheStatusForTwoSeconds) {
  fakeNow = Start;
  TerminalFeedback feedback(false, "halfblocks", &FakeSize, &FakeWallClock);
  EXPECT_EQ(feedback.Show("speed normal"), "");
  EXPECT_EQ(feedback.ClearAt(), std::nullopt);
  const std::string bottomLine = "\x1b[12;1H\x1b[0m\x1b[2K";
  EXPECT_EQ(feedback.Show("speed 5x, saved dromb-0001.png, and more than fits"),
            bottomLine + "speed 5x, saved dromb-0001.png, and mor");
  EXPECT_EQ(feedback.ClearAt(), Start + std::chrono::seconds(2));
  fakeNow = Start + milliseconds(1999);
  EXPECT_EQ(feedback.ClearIfDue(), "");
  fakeNow = Start + milliseconds(2000);
  EXPECT_EQ(feedback.ClearIfDue(), bottomLine);
  EXPECT_EQ(feedback.ClearAt(), std::nullopt);
  EXPECT_EQ(feedback.ClearIfDue(), "") << "cleared once";
}

TEST(TerminalFeedback, TitlesShowExceptOnTheConsoleAndInMultiplexers) {
  struct Case {
    std::vector<std::string> environment;
    bool shown;
  };
  const std::vector<Case> cases = {
      {{"TERM=xterm-256color"}, true},
      {{"TERM=xterm-kitty", "LANG=C.UTF-8"}, true},
      {{}, true},
      {{"TERM=linux"}, false},
      {{"TERM=screen.xterm-256color"}, false},
      {{"TERM=tmux-256color"}, false},
      {{"TERM=xterm", "TMUX=/tmp/tmux-1000/default,1,0"}, false},
      {{"TERM=xterm", "STY=1234.pts-0.host"}, false},
      {{"TERM=xterm", "TMUXX=1"}, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> entries = c.environment;
    std::vector<char*> environment;
    for (std::string& entry : entries) environment.push_back(entry.data());
    environment.push_back(nullptr);
    EXPECT_EQ(TitlesShown(environment.data()), c.shown) << (entries.empty() ? "(empty)" : entries.back());
  }
}

}  // namespace
}  // namespace platform
