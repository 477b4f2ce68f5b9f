// The terminal front end on a terminal played by the test: one that answers the probe in 8-bit
// controls, or with replies cut short or out of shape. The program must take none of it for keys,
// and the keys typed after it must reach the program as typed.
#include <gtest/gtest.h>
#include <sys/ioctl.h>  // Required for: ioctl(), FIONREAD
#include <sys/resource.h>  // Required for: setrlimit()
#include <termios.h>  // Required for: tcgetattr()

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
  std::unique_ptr<FakeTerminal> StartAndAnswer(std::string_view answer, testing_support::Environment settings = {}) {
    testing_support::Environment environment = {
        {"TERM", "xterm-256color"}, {"XTERM_VERSION", "XTerm(379)"}, {"LANG", "C.UTF-8"}, {"DROMB_TRACE", "calls.txt"}};
    environment.insert(settings.begin(), settings.end());
    auto terminal = std::make_unique<FakeTerminal>(directory_, environment, testing_support::TerminalGeometry{});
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

// Reads for `seconds` as a willing terminal does, answering each query for the device
// attributes, which the frames are paced by.
void ReadAnswering(FakeTerminal& terminal, double seconds) {
  std::size_t answered = terminal.Output().size();
  terminal.ReadUntil(
      [&](std::string_view out) {
        for (std::size_t query; (query = out.find("\x1b[c", answered)) != std::string_view::npos;) {
          answered = query + 3;
          terminal.Send("\x1b[?62;4c");
        }
        return false;
      },
      seconds);
}

// Once the terminal no longer reads, the demo's bytes fill the pseudo-terminal: it has stalled
// when what waits to be read stops growing.
bool WaitUntilStalled(FakeTerminal& terminal) {
  int last = -1;
  for (int same = 0, attempt = 0; attempt < 300; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int waiting = 0;
    ioctl(terminal.Master(), FIONREAD, &waiting);
    same = waiting == last && waiting > 0 ? same + 1 : 0;
    if (same >= 10) return true;
    last = waiting;
  }
  return false;
}

// A terminal that stops reading (a stalled link, Ctrl+S), in the middle of the pixel fade: Ctrl+C
// still ends the program, and what puts the terminal back waits there for it to read again, the
// caret and C after it, while the terminal's mode is back at once.
TEST_F(HostileTerminal, CtrlCEndsTheProgramHoweverStalledTheTerminal) {
  for (const char* mode : {"sixel", "kitty", "halfblocks"}) {
    SCOPED_TRACE(mode);
    const std::unique_ptr<FakeTerminal> terminal = StartAndAnswer("\x1b[?62;4c", {{"DROMB_TERMINAL_MODE", mode}});
    termios before{};
    tcgetattr(terminal->Master(), &before);
    terminal->Send("dg");
    ReadAnswering(*terminal, 1);
    ASSERT_TRUE(WaitUntilStalled(*terminal));
    const std::size_t seen = terminal->Output().size();
    terminal->Send("\x03");
    EXPECT_EQ(terminal->Wait(PatientSeconds, false).exitCode, 255);
    const std::string after = terminal->Output().substr(seen);
    EXPECT_TRUE(Contains(after, "\x1b[?25h\x1b[?1049l")) << "the terminal is not given its screen back";
    EXPECT_TRUE(after.ends_with("^C\r\n"));
    termios restored{};
    tcgetattr(terminal->Master(), &restored);
    EXPECT_EQ(restored.c_lflag & (ICANON | ECHO), ICANON | ECHO);
  }
}

// Half a gigabyte of address space: some twenty times what the demo takes at any size, far less
// than a picture at the sizes below would take unbounded. The sanitizers reserve terabytes of
// address space for themselves, so there the limit is left out.
void LimitAddressSpace() {
#if !defined(__SANITIZE_ADDRESS__)
  const rlimit limit{512ul << 20, 512ul << 20};
  setrlimit(RLIMIT_AS, &limit);
#endif
}

// A terminal claiming any size its size report can hold, in every mode: the picture is capped, so
// the run fits its memory, and Q at the menu ends it.
TEST_F(HostileTerminal, AnyClaimedSizeCostsBoundedMemoryAndTime) {
  struct Claim {
    const char* mode;
    testing_support::TerminalGeometry geometry;
  };
  for (const Claim& c : {Claim{"kitty", {1, 1, 65535, 65535}},
                         Claim{"iterm", {100, 100, 65535, 65535}},
                         Claim{"sixel", {100, 100, 65535, 65535}},  // And no largest image said.
                         Claim{"halfblocks", {65535, 65535, 0, 0}},
                         Claim{"symbols", {10000, 10000, 0, 0}},
                         Claim{"symbols", {3000, 3000, 0, 0}}}) {
    SCOPED_TRACE(std::string(c.mode) + " at " + std::to_string(c.geometry.columns) + "x" +
                 std::to_string(c.geometry.rows) + " cells of " + std::to_string(c.geometry.width) + " pixels");
    FakeTerminal terminal(directory_, {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"DROMB_TERMINAL_MODE", c.mode}},
                          c.geometry, LimitAddressSpace);
    ASSERT_TRUE(terminal.ReadUntil([](std::string_view out) { return Contains(out, "\x1b[c"); }, PatientSeconds));
    terminal.Send("\x1b[?62;4c");
    ReadAnswering(terminal, 2);  // The menu, drawn at the claimed size.
    terminal.Send("q");
    ReadAnswering(terminal, 1);
    EXPECT_EQ(terminal.Wait(PatientSeconds).exitCode, 0);
  }
}

// As a full disk does, the file-size limit makes the screenshot fail.
void LimitFileSize() {
  const rlimit limit{1000, 1000};
  setrlimit(RLIMIT_FSIZE, &limit);
}

// Ctrl+F5 with nowhere to save the screenshot: while the picture is up, the reason shows in the
// title, or on the status line where no title shows, and never raw on the picture; once the program
// has ended and the terminal is back, the message is on standard error, as from any program.
TEST_F(HostileTerminal, AMessageWhileThePictureIsUpGoesToTheStatus) {
  for (const char* term : {"xterm-256color", "screen"}) {
    SCOPED_TRACE(term);
    testing_support::Environment environment = {{"TERM", term}, {"LANG", "C.UTF-8"}, {"DROMB_TERMINAL_MODE", "halfblocks"}};
    if (std::string_view(term) == "xterm-256color") environment["XTERM_VERSION"] = "XTerm(379)";
    FakeTerminal terminal(directory_, environment, {100, 30, 0, 0}, LimitFileSize);
    ASSERT_TRUE(terminal.ReadUntil([](std::string_view out) { return Contains(out, "\x1b[c"); }, PatientSeconds));
    terminal.Send("\x1b[?62;c");
    ReadAnswering(terminal, 1);
    terminal.Send("\x1b[15;5~");  // Ctrl+F5.
    ASSERT_TRUE(terminal.ReadUntil([](std::string_view out) { return Contains(out, "cannot write snapshot"); },
                                   PatientSeconds));
    terminal.Send("q");
    EXPECT_EQ(terminal.Wait(PatientSeconds).exitCode, 0);
    const std::string& out = terminal.Output();
    const std::size_t back = out.rfind("\x1b[?1049l");  // The main screen back: the picture has gone.
    ASSERT_NE(back, std::string::npos);
    const std::size_t status = out.find("speed normal, cannot write snapshot './dromb-0001.png': File too large");
    EXPECT_LT(status, back) << "no status said the save failed";
    if (std::string_view(term) == "xterm-256color") {
      EXPECT_NE(out.find(") - speed normal, cannot write snapshot", out.find(Title)), std::string::npos) << "not in the title";
    }
    const std::size_t message = out.find("dromb-demo: cannot write snapshot './dromb-0001.png': File too large\r\n");
    EXPECT_NE(message, std::string::npos) << "the message never reached standard error";
    EXPECT_GT(message, back) << "the message was written onto the picture";
  }
}

}  // namespace
