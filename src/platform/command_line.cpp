// The answers to --help and --version. The help text is written for both the terminal and the
// manual page, which help2man makes from it: headings end with a colon at the start of a line,
// items are indented two spaces with their description from column 24.
#include "platform/command_line.h"

#include "platform/text/quote_value.h"

#ifndef DROMB_VERSION
#error "DROMB_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace platform {

// One pass from left to right, with the answer so far as the only state. The scan goes on after a
// recognised argument, so a bad one further along still decides the result: "--help foo" gives
// BadArgument with "foo", not Help.
CommandLineReading ReadCommandLine(int argc, char** argv) {
  // Starts as RunProgram with an empty badArgument, from the struct's own initialisers; with no
  // arguments the loop body never runs and this is what the caller gets.
  CommandLineReading reading;
  for (int i = 1; i < argc; ++i) {
    // A view, so that == compares the characters and not the pointers. The match is exact and
    // case-sensitive: "--HELP", "--help=1" and an empty argument all end up as bad.
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      reading.answer = CommandLineAnswer::Help;
    } else if (argument == "--version") {
      // Help is set without a test but Version only when Help is not there yet, which makes the
      // order irrelevant: "--version --help" goes Version, then Help, and "--help --version" stays
      // at Help.
      if (reading.answer != CommandLineAnswer::Help) reading.answer = CommandLineAnswer::Version;
    } else {
      // Drops whatever answer was reached and stops, so later bad arguments go unnamed. The braces
      // fill the struct by position, so its fields must keep their order; the text is copied, so
      // the result does not depend on argv.
      return {CommandLineAnswer::BadArgument, std::string(argument)};
    }
  }
  return reading;
}

// Of use only after BadArgument, since badArgument is empty for the other answers. The line comes
// without a newline, unlike the version and help texts.
std::string CommandLineReading::Complaint() const {
  return "unknown argument " + QuoteValue(badArgument) + " (the demo takes none; dromb-demo --help lists its settings)";
}

// The macro must expand to a quoted string; a literal lives as long as the program, so the view
// stays valid.
std::string_view ProgramVersion() { return DROMB_VERSION; }

// The view becomes a std::string first because + cannot join a literal to a string_view.
std::string VersionText() { return "dromb-demo " + std::string(ProgramVersion()) + "\n"; }

std::string_view HelpText() {
  // In a raw literal every space and line break is output, so the text begins right after the
  // bracket and its lines ignore the code's indentation. The first closing bracket directly
  // followed by a double quote ends it, so the text itself must not contain that pair.
  return R"(Usage: dromb-demo [--help | --version]
Plays a 1990s PC graphics demo on an 800x600 screen of 256 colours: a menu, a
logo intro, a colour chart, glowing and sliding text, seven fades and moving
sprites. It opens a window on a desktop, else plays in the terminal. The demo
itself takes no arguments; its settings come from the environment (below), and
a bad value or an unknown DROMB_ name stops it with one line and exit code 2.

Keys:
  A to F                the main menu's entries; A to G the fades menu's
  Q                     back from the fades menu; at the main menu, quit
  Ctrl+Break, Ctrl+C    stop the program at its next key read (exit code 255)
  Alt+Enter             fullscreen on and off (window)
  Alt+Pause             pause and resume, the demo's clock too
  Ctrl+F5               write the screen as dromb-0001.png, dromb-0002.png, ...
  Ctrl+F11, Ctrl+F12    slower, faster (0.01x to 1000x, then max)

Options:
  --help                print this help and exit
  --version             print the version and exit

Environment:
  DROMB_VIDEO=FRONT_END   auto (default), window, terminal or headless
  DROMB_SEED=N            seed every Randomize with N: random effects repeat
  DROMB_SCRIPT=KEYS       keys and actions to play in; @FILE reads them from
                          FILE
  DROMB_TRACE=FILE        write one line per platform call to FILE
  DROMB_SPEED=SPEED       slow, normal (default), fast, max or a factor from
                          0.01 to 1000
  DROMB_SCALE=SCALE       window scaling: sharp (default), integer, nearest,
                          or a whole factor (2) for the window's first size
  DROMB_FULLSCREEN=0|1    1 starts the window fullscreen
  DROMB_RENDERER=R        how the window presents: auto (default: the GPU, or
                          the window surface where GL would draw on the CPU),
                          gpu or surface
  DROMB_TERMINAL_MODE=M   auto (default), kitty, sixel, iterm, symbols,
                          halfblocks, 256 or 16
  DROMB_SCREENSHOT_DIR=D  where Ctrl+F5 writes its pictures (default: .)
  DROMB_RECORD=FILE.gif   record the whole run as an animated GIF
  DROMB_WORK_DIR=DIR      the directory that relative paths in settings and
                          scripts name (default: the current one; the
                          installed command sets it to the directory it was
                          typed in)

Scripts:
  a, q, <Enter>, <F1>   type that key; <code:N> a raw code; <Ctrl-Break> break
  +N                    let N milliseconds of the demo's time pass
  wait                  wait until the program waits for a key
  shot:FILE.png         write the screen to FILE.png as an indexed PNG

Files:
  SVGA256.BGI           the driver file, looked for in the current directory;
                        the installed dromb-demo command runs the program in its
                        own directory, where the driver file is, and relative
                        paths given in settings and scripts still name files in
                        the directory the command was typed in

Exit status:
  0                     Q at the main menu
  1                     graphics could not start (driver file missing or wrong,
                        no display)
  2                     a bad argument, setting or script; a snapshot or
                        recording that could not be written; a headless script
                        used up
  255                   the break request

Examples:
  DROMB_VIDEO=terminal dromb-demo
                        plays in the terminal, even on a desktop
  DROMB_VIDEO=headless DROMB_SCRIPT='wait shot:menu.png q wait q' dromb-demo
                        writes the main menu to menu.png without showing it
)";
}

}  // namespace platform
