// The output mode: what the terminal answered, what chafa's terminal database says of an
// environment, and the overrides.
#include "platform/display/terminal/output_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::ChooseOutputMode;
using platform::ColorDepth;
using platform::OutputMode;
using platform::PictureKind;
using platform::TerminalAbilities;
using platform::TerminalMode;

// Silence differs from a plain answer: with TERM=xterm-kitty, Silent still leads to kitty
// graphics, while Plain leads to half blocks.
const TerminalAbilities Silent{};                       // Never answered.
const TerminalAbilities Plain{.answered = true};        // Answered, with neither graphics protocol.
const TerminalAbilities KittyAnswer{.answered = true, .kittyGraphics = true};
// The size limits are carried along as a terminal would report them; the expected modes hold no
// size.
const TerminalAbilities SixelAnswer{.answered = true, .sixel = true, .sixelMaxWidth = 1000, .sixelMaxHeight = 850};

struct ModeCase {
  TerminalMode requested;
  std::vector<std::string> environment;
  TerminalAbilities answers;
  OutputMode expected;
};

// Shows the requested mode as a number and then the environment; the answers are not printed.
void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << "mode " << static_cast<int>(c.requested);
  for (const std::string& entry : c.environment) *os << ' ' << entry;
}

class ModeTable : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeTable, Chooses) {
  // A copy, because GetParam() is const and an environment array needs pointers to writable
  // characters.
  std::vector<std::string> entries = GetParam().environment;
  std::vector<char*> environment;
  // The pointers lead into the strings of entries, so that vector must not grow or go away before
  // the call below is done.
  for (std::string& entry : entries) environment.push_back(entry.data());
  // An environment array has no length; the null pointer is what ends it.
  environment.push_back(nullptr);
  EXPECT_EQ(ChooseOutputMode(GetParam().requested, GetParam().answers, environment.data()), GetParam().expected);
}

// These constants name only the picture kind and the colour depth. sixelOverlays keeps its default
// and has a test of its own below.
constexpr OutputMode Kitty{PictureKind::Kitty, ColorDepth::Truecolor};
constexpr OutputMode Sixel{PictureKind::Sixel, ColorDepth::Truecolor};
constexpr OutputMode Iterm{PictureKind::Iterm, ColorDepth::Truecolor};
constexpr OutputMode SymbolsTrue{PictureKind::Symbols, ColorDepth::Truecolor};
constexpr OutputMode Symbols256{PictureKind::Symbols, ColorDepth::Indexed256};
constexpr OutputMode HalfTrue{PictureKind::HalfBlocks, ColorDepth::Truecolor};
constexpr OutputMode Half256{PictureKind::HalfBlocks, ColorDepth::Indexed256};
constexpr OutputMode Half16{PictureKind::HalfBlocks, ColorDepth::Indexed16};

// The answers decide where there are any; the environment where the terminal was silent.
INSTANTIATE_TEST_SUITE_P(
    Detected, ModeTable,
    ::testing::Values(ModeCase{TerminalMode::Auto, {"TERM=xterm-kitty"}, KittyAnswer, Kitty},
                      ModeCase{TerminalMode::Auto, {"TERM=xterm"}, KittyAnswer, Kitty},
                      ModeCase{TerminalMode::Auto, {"TERM=xterm"}, SixelAnswer, Sixel},
                      ModeCase{TerminalMode::Auto, {"TERM=xterm-kitty"}, Plain, HalfTrue},
                      ModeCase{TerminalMode::Auto, {"TERM=xterm-kitty"}, Silent, Kitty},
                      ModeCase{TerminalMode::Auto, {"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"}, Plain, Iterm},
                      ModeCase{TerminalMode::Auto, {"TERM=mlterm"}, Silent, Sixel},
                      ModeCase{TerminalMode::Auto, {"TERM=foot"}, Silent, Sixel},
                      ModeCase{TerminalMode::Auto, {"TERM=xterm-256color"}, Plain, HalfTrue},
                      ModeCase{TerminalMode::Auto, {"TERM=tmux-256color"}, Plain, Half256},
                      ModeCase{TerminalMode::Auto, {"TERM=screen"}, Silent, Half256},
                      ModeCase{TerminalMode::Auto, {"TERM=linux"}, Plain, Half16}));

// A requested picture kind wins over both answers and environment: Kitty is used under tmux though
// the terminal answered without it. Symbols and HalfBlocks fix only the kind and still take the
// depth from the environment, so HalfBlocks with TERM=linux gives 16 colours. Colors256 and
// Colors16 fix the depth and imply half blocks, even where kitty graphics were reported.
INSTANTIATE_TEST_SUITE_P(
    Overridden, ModeTable,
    ::testing::Values(ModeCase{TerminalMode::Kitty, {"TERM=tmux-256color"}, Plain, Kitty},
                      ModeCase{TerminalMode::Sixel, {"TERM=linux"}, KittyAnswer, Sixel},
                      ModeCase{TerminalMode::Iterm, {"TERM=xterm-kitty"}, KittyAnswer, Iterm},
                      ModeCase{TerminalMode::Symbols, {"TERM=xterm-kitty"}, KittyAnswer, SymbolsTrue},
                      ModeCase{TerminalMode::Symbols, {"TERM=screen"}, Plain, Symbols256},
                      ModeCase{TerminalMode::HalfBlocks, {"TERM=linux"}, SixelAnswer, Half16},
                      ModeCase{TerminalMode::Colors256, {"TERM=xterm-kitty"}, KittyAnswer, Half256},
                      ModeCase{TerminalMode::Colors16, {"TERM=xterm-256color"}, Plain, Half16}));

// Only xterm is known to lay a sixel image over the last through its transparent pixels.
TEST(ChooseOutputMode, SixelOverlaysWhereTheTerminalIsXterm) {
  // Arrays and not literals, since the environment's entries are pointers to non-const char.
  char term[] = "TERM=xterm";
  char* environment[] = {term, nullptr};
  TerminalAbilities xterm = SixelAnswer;
  // TERM is xterm in every check here, so the reported version alone makes the difference between
  // the terminals.
  xterm.version = "XTerm(379)";
  TerminalAbilities other = SixelAnswer;
  other.version = "mlterm(3.9.0)";
  EXPECT_TRUE(ChooseOutputMode(TerminalMode::Auto, xterm, environment).sixelOverlays);
  // Asking for sixel outright must not lose the overlay that detection would have found.
  EXPECT_TRUE(ChooseOutputMode(TerminalMode::Sixel, xterm, environment).sixelOverlays);
  EXPECT_FALSE(ChooseOutputMode(TerminalMode::Auto, other, environment).sixelOverlays);
  // No version was reported, and TERM=xterm by itself is not enough, since other terminals use
  // that name too.
  EXPECT_FALSE(ChooseOutputMode(TerminalMode::Auto, SixelAnswer, environment).sixelOverlays);
  // Overlays concern sixel images only, so another picture kind leaves the flag off even on xterm.
  EXPECT_FALSE(ChooseOutputMode(TerminalMode::HalfBlocks, xterm, environment).sixelOverlays);
}

struct LocaleCase {
  std::vector<std::string> environment;
  bool utf8;
};

// LC_ALL overrides LC_CTYPE, which overrides LANG; an empty one does not count.
TEST(Utf8Locale, FollowsThePosixOrderOfTheVariables) {
  // The order of the entries must not matter, only the names. With LC_ALL empty the search moves
  // on to LC_CTYPE and finds UTF-8. LC_CTYPE=POSIX is a real value, so it settles the answer as
  // false and the UTF-8 in LANG is never reached.
  const std::vector<LocaleCase> cases = {
      {{"LANG=en_GB.UTF-8"}, true},
      {{"LANG=de_DE.utf8"}, true},
      {{"LANG=C"}, false},
      {{}, false},
      {{"LANG=C.UTF-8", "LC_ALL=C"}, false},
      {{"LC_ALL=", "LC_CTYPE=en_US.UTF-8", "LANG=C"}, true},
      {{"LC_CTYPE=POSIX", "LANG=C.UTF-8"}, false},
  };
  // The writable copy and the closing null serve the same purpose as in ModeTable; both vectors
  // live for one case.
  for (const LocaleCase& c : cases) {
    std::vector<std::string> entries = c.environment;
    std::vector<char*> environment;
    for (std::string& entry : entries) environment.push_back(entry.data());
    environment.push_back(nullptr);
    EXPECT_EQ(platform::Utf8Locale(environment.data()), c.utf8) << ::testing::PrintToString(c.environment);
  }
}

}  // namespace
