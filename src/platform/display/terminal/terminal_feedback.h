// What the platform's keys did: in the terminal's title, or on its bottom line where none shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/display/front_end.h"
#include "platform/display/terminal/picture_layout.h"

namespace platform {

// Where the feedback reads the terminal's size; tests give it one of their own.
using TerminalSizeReader = TerminalSize (*)();

// tmux or GNU screen runs between the program and the terminal (TMUX or STY set, or TERM names
// one): they show no title, and take some sequences for one. `environment` is a null-terminated
// NAME=value list, like environ.
bool InMultiplexer(char** environment);

// Whether the title may show the feedback: only where it is shown and the terminal is known to put
// back, at the end, the title it had (its title stack), by what it said it is (`version`, its
// XTVERSION answer) or by its TERM or environment. st, rxvt-unicode, zutty and qterminal ignore the
// stack; the Linux console, Konsole and the multiplexers show no title.
bool TitlesShown(char** environment, std::string_view version);

// The title also names the output mode, so that a user can tell what the terminal was found to draw
// with. A status line is kept for the keys' answers, for two seconds: the speed shown at the start
// would only hide the bottom of the picture for a while.
class TerminalFeedback {
 public:
  // `modeName` goes in the title ("sixel"); `titlesShown` chooses the title over the status line.
  TerminalFeedback(bool titlesShown, std::string_view modeName, TerminalSizeReader size,
                   WallClockReader now = &WallClock::now);

  std::string Show(std::string_view status);  // The bytes that show `status`.
  std::string ClearIfDue();  // The bytes that take the status line away once its time is up.
  std::optional<WallClock::time_point> ClearAt() const { return clearAt_; }

 private:
  bool titlesShown_;
  std::string modeName_;
  TerminalSizeReader size_;
  WallClockReader now_;
  bool shownAny_ = false;  // Some status was shown since the terminal was opened.
  std::optional<WallClock::time_point> clearAt_;
};

}  // namespace platform
