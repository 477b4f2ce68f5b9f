// The output mode: what chafa's terminal database says of an environment, and the overrides.
#include "platform/display/terminal/output_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::ChooseOutputMode;
using platform::ColorDepth;
using platform::OutputMode;
using platform::PictureKind;
using platform::TerminalMode;

struct ModeCase {
  TerminalMode requested;
  std::vector<std::string> environment;
  OutputMode expected;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << "mode " << static_cast<int>(c.requested);
  for (const std::string& entry : c.environment) *os << ' ' << entry;
}

class ModeTable : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeTable, Chooses) {
  std::vector<std::string> entries = GetParam().environment;
  std::vector<char*> environment;
  for (std::string& entry : entries) environment.push_back(entry.data());
  environment.push_back(nullptr);
  EXPECT_EQ(ChooseOutputMode(GetParam().requested, environment.data()), GetParam().expected);
}

constexpr OutputMode Kitty{PictureKind::Kitty, ColorDepth::Truecolor};
constexpr OutputMode Sixel{PictureKind::Sixel, ColorDepth::Truecolor};
constexpr OutputMode Iterm{PictureKind::Iterm, ColorDepth::Truecolor};
constexpr OutputMode SymbolsTrue{PictureKind::Symbols, ColorDepth::Truecolor};
constexpr OutputMode Symbols256{PictureKind::Symbols, ColorDepth::Indexed256};
constexpr OutputMode Symbols16{PictureKind::Symbols, ColorDepth::Indexed16};

INSTANTIATE_TEST_SUITE_P(
    Detected, ModeTable,
    ::testing::Values(ModeCase{TerminalMode::Auto, {"TERM=xterm-kitty"}, Kitty},
                      ModeCase{TerminalMode::Auto, {"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"}, Iterm},
                      ModeCase{TerminalMode::Auto, {"TERM=mlterm"}, Sixel},
                      ModeCase{TerminalMode::Auto, {"TERM=foot"}, Sixel},
                      ModeCase{TerminalMode::Auto, {"TERM=xterm-256color"}, SymbolsTrue},
                      ModeCase{TerminalMode::Auto, {"TERM=tmux-256color"}, Symbols256},
                      ModeCase{TerminalMode::Auto, {"TERM=screen"}, Symbols256},
                      ModeCase{TerminalMode::Auto, {"TERM=linux"}, Symbols16}));

INSTANTIATE_TEST_SUITE_P(
    Overridden, ModeTable,
    ::testing::Values(ModeCase{TerminalMode::Kitty, {"TERM=tmux-256color"}, Kitty},
                      ModeCase{TerminalMode::Sixel, {"TERM=linux"}, Sixel},
                      ModeCase{TerminalMode::Iterm, {"TERM=xterm-kitty"}, Iterm},
                      ModeCase{TerminalMode::Symbols, {"TERM=xterm-kitty"}, SymbolsTrue},
                      ModeCase{TerminalMode::Symbols, {"TERM=screen"}, Symbols256},
                      ModeCase{TerminalMode::HalfBlocks, {"TERM=linux"}, {PictureKind::HalfBlocks, ColorDepth::Indexed16}},
                      ModeCase{TerminalMode::Colors256, {"TERM=xterm-kitty"}, Symbols256},
                      ModeCase{TerminalMode::Colors16, {"TERM=xterm-256color"}, Symbols16}));

}  // namespace
