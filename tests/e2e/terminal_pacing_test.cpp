// The front end on a terminal played by the test, which answers the query after each frame only
// when the test says: frames must wait for the answers (never more than two out), flow again as
// they come, and a terminal that stops answering must still take keys and let the program end.
// A forced mode still asks the terminal's name, so xterm gets its title over SSH too, where no
// XTERM_VERSION comes along.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/demo_directory.h"
#include "support/fake_terminal.h"

namespace {

using testing_support::FakeTerminal;

constexpr double PatientSeconds = 30;  // Only a hung program takes this long.
constexpr std::string_view DeviceAttributes = "\x1b[c";
constexpr std::string_view XtermAnswers = "\x1bP>|XTerm(379)\x1b\\\x1b[?62;4c";

std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

class TerminalPacing : public testing_support::DemoDirectoryTest {
 protected:
  // The demo in half blocks on a terminal with no name in its environment, as over SSH; the probe
  // answered as xterm answers it.
  std::unique_ptr<FakeTerminal> Start() {
    auto terminal = std::make_unique<FakeTerminal>(
        directory_,
        testing_support::Environment{{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"DROMB_TERMINAL_MODE", "halfblocks"}},
        testing_support::TerminalGeometry{100, 30});
    EXPECT_TRUE(terminal->ReadUntil([](std::string_view out) { return Count(out, DeviceAttributes) == 1; }, PatientSeconds))
        << "the demo never asked";
    EXPECT_NE(terminal->Output().find("\x1b[>0q"), std::string::npos) << "the terminal's name was not asked";
    terminal->Send(XtermAnswers);
    return terminal;
  }

  // Reads for `seconds`, however much comes.
  static void ReadFor(FakeTerminal& terminal, double seconds) {
    terminal.ReadUntil([](std::string_view) { return false; }, seconds);
  }
};

TEST_F(TerminalPacing, FramesWaitForTheAnswersAndFlowAsTheyCome) {
  const std::unique_ptr<FakeTerminal> terminal = Start();
  ASSERT_TRUE(terminal->ReadUntil([](std::string_view out) { return Count(out, DeviceAttributes) == 2; }, PatientSeconds))
      << "no frame after the probe";
  EXPECT_NE(terminal->Output().find("\x1b]2;dromb-demo (halfblocks"), std::string::npos) << "xterm gets no title";
  terminal->Send("c");  // The text glow: a new frame all the time.
  ReadFor(*terminal, 1.0);
  // The probe's query, and at most two frames, each ending in its own.
  EXPECT_LE(Count(terminal->Output(), DeviceAttributes), 3u) << "frames went out unanswered";
  // Now as a terminal that draws late: each time, every frame out is answered, and a new one comes.
  std::size_t answered = 1;  // The probe's.
  for (int round = 0; round < 10; ++round) {
    const std::size_t asked = Count(terminal->Output(), DeviceAttributes);
    for (; answered < asked; ++answered) terminal->Send("\x1b[?62;4c");
    EXPECT_TRUE(terminal->ReadUntil([&](std::string_view out) { return Count(out, DeviceAttributes) > asked; }, PatientSeconds))
        << "the answers brought no frame";
    EXPECT_LE(Count(terminal->Output(), DeviceAttributes) - answered, 2u) << "more than two frames out unanswered";
  }
  terminal->Send("q");  // Ends the glow, and chooses Q at the main menu.
  EXPECT_EQ(terminal->Wait(PatientSeconds).exitCode, 0);
}

TEST_F(TerminalPacing, ATerminalThatStopsAnsweringStillTakesKeysAndLetsTheProgramEnd) {
  const std::unique_ptr<FakeTerminal> terminal = Start();
  terminal->Send("c");
  ReadFor(*terminal, 0.5);
  EXPECT_LE(Count(terminal->Output(), DeviceAttributes), 3u) << "frames went out unanswered";
  terminal->Send("q");  // Never an answer: the key still ends the glow, and Q the program.
  EXPECT_EQ(terminal->Wait(PatientSeconds).exitCode, 0);
}

}  // namespace
