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

// The title is used only where the terminal shows it and puts the old one back at the end; the
// others (st, rxvt-unicode, zutty and qterminal ignore the title stack, Konsole shows no title,
// multiplexers and the console neither) get the status line.
TEST(TerminalFeedback, TitlesOnlyWhereTheTerminalShowsAndRestoresThem) {
  struct Case {
    std::vector<std::string> environment;
    std::string_view version;  // The XTVERSION answer.
    bool shown;
  };
  const std::vector<Case> cases = {
      {{"TERM=xterm-256color"}, "XTerm(379)", true},
      {{"TERM=xterm-kitty", "LANG=C.UTF-8"}, "", true},
      {{"TERM=xterm-256color"}, "kitty(0.26.5)", true},
      {{"TERM=mlterm"}, "", true},
      {{"TERM=foot"}, "foot(1.13.1)", true},
      {{"TERM=xterm-256color", "VTE_VERSION=7006"}, "", true},
      {{"TERM=xterm", "XTERM_VERSION=XTerm(379)"}, "", true},
      {{"TERM=xterm-256color"}, "", false},
      {{}, "", false},
      {{"TERM=st-256color"}, "", false},
      {{"TERM=rxvt-unicode-256color"}, "", false},
      {{"TERM=xterm-256color", "KONSOLE_VERSION=221203"}, "Konsole 22.12.3", false},
      {{"TERM=linux"}, "", false},
      {{"TERM=screen.xterm-256color"}, "XTerm(379)", false},
      {{"TERM=tmux-256color"}, "tmux 3.3a", false},
      {{"TERM=xterm", "TMUX=/tmp/tmux-1000/default,1,0"}, "XTerm(379)", false},
      {{"TERM=xterm", "STY=1234.pts-0.host"}, "XTerm(379)", false},
      {{"TERM=xterm", "TMUXX=1"}, "XTerm(379)", true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> entries = c.environment;
    std::vector<char*> environment;
    for (std::string& entry : entries) environment.push_back(entry.data());
    environment.push_back(nullptr);
    EXPECT_EQ(TitlesShown(environment.data(), c.version), c.shown)
        << (entries.empty() ? "(empty)" : entries.back()) << " " << c.version;
  }
}

}  // namespace
}  // namespace platform
