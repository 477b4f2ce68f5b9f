// The terminal front end on a terminal played by the test: one that answers the probe in 8-bit
// controls, or with replies cut short or out of shape. The program must take none of it for keys,
// and the keys typed after it must reach the program as typed.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/demo_directory.h"
#include "support/fake_terminal.h"

namespace {

using testing_support::FakeTerminal;

constexpr double PatientSeconds = 30;  // Only a hung program takes this long.
constexpr std::string_view Title = "\x1b]2;dromb-demo (";

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

class HostileTerminal : public testing_support::DemoDirectoryTest {
 protected:
  // Starts the demo as the terminal front end would be chosen on a desktop-less xterm (which names
  // itself in XTERM_VERSION, so the title is used whatever the answers say), waits for its
  // queries, answers them with `answer`, and waits for the picture (whose title comes first).
  std::unique_ptr<FakeTerminal> StartAndAnswer(std::string_view answer) {
    auto terminal = std::make_unique<FakeTerminal>(
        directory_,
        testing_support::Environment{{"TERM", "xterm-256color"}, {"XTERM_VERSION", "XTerm(379)"}, {"LANG", "C.UTF-8"},
                                     {"DROMB_TRACE", "calls.txt"}},
        testing_support::TerminalGeometry{});
    EXPECT_TRUE(terminal->ReadUntil([](std::string_view out) { return Contains(out, "\x1b[c"); }, PatientSeconds))
        << "the demo never asked";
    terminal->Send(answer);
    EXPECT_TRUE(terminal->ReadUntil([](std::string_view out) { return Contains(out, Title); }, PatientSeconds))
        << "no picture";
    return terminal;
  }

  // The results of the run's key reads, from its trace: the keys that reached the program.
  std::vector<std::string> KeysRead() const {
    std::ifstream in(directory_ / "calls.txt");
    std::vector<std::string> reads;
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with("ReadKey")) reads.push_back(line);
    }
    return reads;
  }
};

// A terminal set to 8-bit controls, or one whose answers are out of shape: the answers are taken
// out whole, the 8-bit ones understood, and the only key the program reads is the Q typed after.
TEST_F(HostileTerminal, AnswersInAnyFormNeverReachTheProgramAsKeys) {
  struct Case {
    const char* name;
    std::string answer;
    const char* mode;  // What the title must name; null when the answers say too little.
  };
  for (const Case& c : {
           Case{"8-bit controls", "\x9b?2;0;1000;850S\x90>|XTerm(379)\x9c\x9b?63;1;2;4;6c", "sixel"},
           Case{"a NUL inside the device attributes", std::string("\x1b[?63;\0" "4c", 9), nullptr},
           Case{"a letter inside the device attributes", "\x1b[?63;1;2;e4c", nullptr},
           Case{"an ESC inside kitty's answer", "\x1b_Gi=31;\x1bqOK\x1b\\\x1b[?62c", nullptr},
       }) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<FakeTerminal> terminal = StartAndAnswer(c.answer);
    if (c.mode) {
      EXPECT_TRUE(Contains(terminal->Output(), std::string(Title) + c.mode + ")"));
    }
    terminal->Send("q");
    EXPECT_EQ(terminal->Wait(PatientSeconds).exitCode, 0);
    EXPECT_EQ(KeysRead(), std::vector<std::string>{"ReadKey -> 113"});
  }
}

// Kitty's answer without its terminator, and no device attributes after it: once the answer has
// had its time, the keys typed after it reach the program, an Esc as the Esc key.
TEST_F(HostileTerminal, AnAnswerCutShortHoldsNoKeys) {
  struct Case {
    const char* name;
    std::string answer;
    std::vector<std::string> typed;  // Each sent half a second after the one before.
    int exitCode;
    std::vector<std::string> keysRead;
  };
  for (const Case& c : {
           Case{"then Q", "\x1b_Gi=31;OK", {"q"}, 0, {"ReadKey -> 113"}},
           Case{"then Esc, then Q", "\x1b_Gi=31;OK", {"\x1b", "q"}, 0, {"ReadKey -> 27", "ReadKey -> 113"}},
           Case{"then Ctrl+C", "\x1b_Gi=31;OK", {"\x03"}, 255, {"ReadKey"}},
           Case{"the device attributes cut short, then Q", "\x1b[?62;4", {"q"}, 0, {"ReadKey -> 113"}},
       }) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<FakeTerminal> terminal = StartAndAnswer(c.answer);
    for (const std::string& keys : c.typed) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      terminal->Send(keys);
    }
    EXPECT_EQ(terminal->Wait(PatientSeconds).exitCode, c.exitCode);
    EXPECT_EQ(KeysRead(), c.keysRead);
  }
}

}  // namespace
