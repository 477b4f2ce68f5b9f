// The real binary in a real terminal: tmux, with no desktop, so that `auto` picks the terminal.
// It must draw, take keys, follow a resize, and leave the terminal as it found it on every way out.
#include <gtest/gtest.h>
#include <signal.h>  // Required for: kill(), signal(), SIGTERM, SIGINT

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/png_reader.h"
#include "support/run_binary.h"
#include "support/test_platform.h"

namespace {

constexpr auto PatientWait = std::chrono::seconds(30);  // Only a hung program takes this long.
constexpr int PaneColumns = 100, PaneRows = 30;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Quoted(const std::string& text) {  // For sh.
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool Eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + PatientWait;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

// Where the non-blank characters of a pane capture lie.
struct Extent {
  int left = -1, right = -1, top = -1, bottom = -1;
  bool Empty() const { return left < 0; }
};

Extent InkExtent(const std::string& capture) {
  Extent extent;
  std::istringstream lines(capture);
  std::string line;
  for (int row = 0; std::getline(lines, line); ++row) {
    int column = 0;
    for (std::size_t i = 0; i < line.size(); ++column) {
      const auto lead = static_cast<unsigned char>(line[i]);
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      if (line[i] != ' ') {
        if (extent.left < 0 || column < extent.left) extent.left = column;
        extent.right = std::max(extent.right, column);
        if (extent.top < 0) extent.top = row;
        extent.bottom = row;
      }
      i += length;
    }
  }
  return extent;
}

class TerminalFrontEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    directory_ = testing_support::MakeTempDirectory();
    std::filesystem::copy_file(DROMB_DRIVER_FILE, directory_ / "SVGA256.BGI");
  }

  void TearDown() override {
    if (directory_.empty()) return;
    Tmux("kill-server");
    std::filesystem::remove_all(directory_);
  }

  std::string Tmux(const std::string& arguments) {
    const std::string command = "tmux -f /dev/null -S " + Quoted((directory_ / "tmux.socket").string()) + " " +
                                arguments + " 2>/dev/null";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[4096];
      std::size_t count;
      while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
      pclose(pipe);
    }
    return output;
  }

  // Runs the demo in a fresh pane with a clean environment: no DISPLAY, no DROMB_VIDEO. The shell
  // records the terminal's mode before and after, and the exit code, then keeps the pane open;
  // `underScreen` runs all that inside GNU screen in the pane.
  void Start(const std::vector<std::string>& settings, bool underScreen = false) {
    // A UTF-8 locale, as a terminal user has: without one the picture is spaces alone.
    std::string environment = "env -i PATH=\"$PATH\" TERM=\"$TERM\" LANG=C.UTF-8";
    for (const std::string& setting : settings) environment += " " + Quoted(setting);
    std::ofstream(directory_ / "run.sh") << "cd " << Quoted(directory_.string()) << "\n"
                                         << "stty -g > stty.before\n"
                                         << environment << " sh -c 'echo $$ > pid; exec \"$0\"' "
                                         << Quoted(DROMB_DEMO_BINARY) << "\n"
                                         << "echo $? > rc.tmp && mv rc.tmp rc\n"
                                         << "stty -g > stty.after\n"
                                         << "exec sleep 600\n";
    std::string pane = "sh " + (directory_ / "run.sh").string();
    if (underScreen) {
      std::ofstream(directory_ / "screenrc") << "startup_message off\n";
      // screen passes UTF-8 on only in a UTF-8 locale of its own (without one the half blocks
      // come out as blanks), whatever the locale the tests run in.
      pane = "env -u STY LANG=C.UTF-8 screen -c " + Quoted((directory_ / "screenrc").string()) + " " + pane;
    }
    Tmux("new-session -d -s demo -x " + std::to_string(PaneColumns) + " -y " + std::to_string(PaneRows) + " " +
         Quoted(pane));
  }

  std::string Capture() { return Tmux("capture-pane -p -t demo"); }

  bool WaitForPicture() {
    return Eventually([&] { return !InkExtent(Capture()).Empty(); });
  }

  std::optional<int> WaitForExit() {
    if (!Eventually([&] { return std::filesystem::exists(directory_ / "rc"); })) return std::nullopt;
    return std::stoi(ReadFile(directory_ / "rc"));
  }

  void SendSignal(int signal) {
    ASSERT_TRUE(Eventually([&] { return !ReadFile(directory_ / "pid").empty(); }));
    kill(std::stoi(ReadFile(directory_ / "pid")), signal);
  }

  // The alternate screen is left, the cursor shown and the termios mode as it was.
  void ExpectTerminalRestored() {
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(directory_ / "stty.after"); }));
    EXPECT_EQ(Tmux("display -p -t demo '#{alternate_on} #{cursor_flag}'"), "0 1\n");
    EXPECT_EQ(ReadFile(directory_ / "stty.after"), ReadFile(directory_ / "stty.before"));
  }

  std::filesystem::path directory_;
};

TEST_F(TerminalFrontEnd, DrawsTheMenuTakesKeysAndQuitsWithCode0) {
  Start({"DROMB_TERMINAL_MODE=symbols"});
  ASSERT_TRUE(WaitForPicture()) << Capture();
  // 100x30 cells of 1:2 hold an 80x30 picture from column 10; the menu's outer frame, at
  // x 97..703 and y 97..503 of 800x600, lands on columns 20..80 and rows 5..25.
  std::string mainMenu;
  ASSERT_TRUE(Eventually([&] {
    mainMenu = Capture();
    const Extent ink = InkExtent(mainMenu);
    return ink.left >= 18 && ink.left <= 21 && ink.right >= 78 && ink.right <= 81 && ink.top >= 4 && ink.top <= 6 &&
           ink.bottom >= 24 && ink.bottom <= 26;
  })) << mainMenu;
  EXPECT_EQ(Tmux("display -p -t demo '#{alternate_on} #{cursor_flag}'"), "1 0\n");

  Tmux("send-keys -t demo d");  // The fades sub-menu: a different picture.
  ASSERT_TRUE(Eventually([&] { return Capture() != mainMenu && !InkExtent(Capture()).Empty(); }));
  Tmux("send-keys -t demo q");
  ASSERT_TRUE(Eventually([&] { return Capture() == mainMenu; })) << Capture();
  Tmux("send-keys -t demo q");
  EXPECT_EQ(WaitForExit(), 0);
  ExpectTerminalRestored();
}

// Esc arrives on its own, so the front end tells it from the start of a sequence by a timeout.
TEST_F(TerminalFrontEnd, EscAloneEndsTheIntro) {
  Start({"DROMB_TERMINAL_MODE=symbols"});
  ASSERT_TRUE(WaitForPicture());
  std::string mainMenu;
  ASSERT_TRUE(Eventually([&] {
    mainMenu = Capture();
    return InkExtent(mainMenu).left >= 18 && InkExtent(mainMenu).bottom >= 24;
  }));
  Tmux("send-keys -t demo a");
  ASSERT_TRUE(Eventually([&] { return Capture() != mainMenu; }));
  Tmux("send-keys -t demo Escape");  // The intro reads one key at its end, then the menu is back.
  ASSERT_TRUE(Eventually([&] { return Capture() == mainMenu; })) << Capture();
  Tmux("send-keys -t demo q");
  EXPECT_EQ(WaitForExit(), 0);
}

TEST_F(TerminalFrontEnd, FollowsAResizeByCentringThePictureAgain) {
  Start({"DROMB_TERMINAL_MODE=symbols"});
  ASSERT_TRUE(WaitForPicture());
  Tmux("resize-window -t demo -x 160 -y 30");
  // The same 80x30 picture, now from column 40: the frame starts near column 50.
  std::string capture;
  EXPECT_TRUE(Eventually([&] {
    capture = Capture();
    const Extent ink = InkExtent(capture);
    return ink.left >= 48 && ink.left <= 51 && ink.right >= 108 && ink.right <= 111;
  })) << capture;
  Tmux("send-keys -t demo q");
  EXPECT_EQ(WaitForExit(), 0);
  ExpectTerminalRestored();
}

// Ctrl+F5 is the platform's, on the terminal too: a screenshot of the menu, and the menu reads nothing.
TEST_F(TerminalFrontEnd, CtrlF5WritesAScreenshot) {
  Start({"DROMB_TERMINAL_MODE=symbols"});
  ASSERT_TRUE(WaitForPicture());
  Tmux("send-keys -t demo C-F5");
  testing_support::IndexedImage shot;
  ASSERT_TRUE(Eventually([&] {
    try {  // Until it exists and is whole.
      shot = testing_support::ReadIndexedPng(directory_ / "dromb-0001.png");
      return shot.width == 800;
    } catch (const std::exception&) {
      return false;
    }
  })) << "no screenshot";
  EXPECT_EQ(shot.At(97, 97), 38);  // The menu's outer frame.
  Tmux("send-keys -t demo q");
  EXPECT_EQ(WaitForExit(), 0);
}

// tmux shows no title of its own: what a platform key did goes to the bottom line, for two seconds.
TEST_F(TerminalFrontEnd, SpeedKeysAnswerOnTheBottomLineForTwoSeconds) {
  Start({"DROMB_TERMINAL_MODE=symbols"});
  ASSERT_TRUE(WaitForPicture());
  const auto bottomLine = [&] {
    std::istringstream lines(Capture());
    std::string line, last;
    for (int row = 0; std::getline(lines, line) && row < PaneRows; ++row) last = line;
    return last;
  };
  EXPECT_EQ(bottomLine().find_first_not_of(' '), std::string::npos) << "the bottom line is kept free";
  Tmux("send-keys -t demo C-F12");
  EXPECT_TRUE(Eventually([&] { return bottomLine().starts_with("speed "); })) << bottomLine();
  const auto shown = std::chrono::steady_clock::now();
  EXPECT_TRUE(Eventually([&] { return bottomLine().find_first_not_of(' ') == std::string::npos; })) << bottomLine();
  EXPECT_GE(std::chrono::steady_clock::now() - shown, std::chrono::milliseconds(1500));
  Tmux("send-keys -t demo q");
  EXPECT_EQ(WaitForExit(), 0);
}

// tmux takes a string it does not know (kitty's graphics query is one) for the pane's title, and
// shows no title of a program's: the probe sends none, the feedback goes to the bottom line, and
// the pane keeps its title, during the run and after.
TEST_F(TerminalFrontEnd, InTmuxThePaneKeepsItsTitle) {
  Start({});
  ASSERT_TRUE(WaitForPicture()) << Capture();
  const std::string host = Tmux("display -p -t demo '#{host}'");
  EXPECT_EQ(Tmux("display -p -t demo '#{pane_title}'"), host);
  Tmux("send-keys -t demo C-F12");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(Tmux("display -p -t demo '#{pane_title}'"), host);
  Tmux("send-keys -t demo q");
  EXPECT_EQ(WaitForExit(), 0);
  EXPECT_EQ(Tmux("display -p -t demo '#{pane_title}'"), host);
}

// GNU screen ignores the alternate screen unless told otherwise, and takes the same unknown strings
// for a title: after Q the screen must still be clean (no "The End" under the prompt), and the
// title the terminal outside shows must be as it was.
TEST_F(TerminalFrontEnd, UnderGnuScreenTheEndLeavesACleanScreenAndTheTitleAlone) {
  if (std::system("screen -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "GNU screen is not installed";
  Start({}, true);
  ASSERT_TRUE(WaitForPicture()) << Capture();
  const std::string title = Tmux("display -p -t demo '#{pane_title}'");
  Tmux("send-keys -t demo q");
  EXPECT_EQ(WaitForExit(), 0);
  std::string screen;
  EXPECT_TRUE(Eventually([&] {
    screen = Capture();
    return InkExtent(screen).Empty();
  })) << screen;
  EXPECT_EQ(Tmux("display -p -t demo '#{pane_title}'"), title);
  EXPECT_EQ(title.find("Gi="), std::string::npos) << title;
}

TEST(TerminalFrontEndWithoutATerminal, SaysWhyAndEndsWithCode1) {
  const std::filesystem::path directory = testing_support::MakeTempDirectory();
  std::filesystem::copy_file(DROMB_DRIVER_FILE, directory / "SVGA256.BGI");
  const testing_support::BinaryRun run = testing_support::RunDemo(directory, {{"DROMB_VIDEO", "terminal"}});
  std::filesystem::remove_all(directory);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "dromb-demo: the terminal front end needs standard input and output to be a terminal ('ssh -t' gives one "
            "over SSH)\n");
  EXPECT_EQ(run.out, "BGI Error: Graphics not initialized (use InitGraph)\n");
}

// Every way out, each leaving the terminal restored.
struct WayOut {
  const char* what;
  std::vector<std::string> settings;
  std::string keys;  // Sent once the picture is up...
  int signal = 0;    // ...or this signal.
  int exitCode = 0;
  bool withDriverFile = true;
  bool waitForPicture = true;
};

void PrintTo(const WayOut& way, std::ostream* os) { *os << way.what; }

class WaysOut : public TerminalFrontEnd, public ::testing::WithParamInterface<WayOut> {};

// ...and leaving no temporary file of the trace behind.
TEST_P(WaysOut, RestoreTheTerminal) {
  const WayOut& way = GetParam();
  if (!way.withDriverFile) std::filesystem::remove(directory_ / "SVGA256.BGI");
  std::vector<std::string> settings = way.settings;
  settings.push_back("DROMB_TRACE=calls.txt");
  Start(settings);
  if (way.waitForPicture) {
    ASSERT_TRUE(WaitForPicture()) << Capture();
  }
  if (!way.keys.empty()) Tmux("send-keys -t demo " + way.keys);
  if (way.signal) SendSignal(way.signal);
  EXPECT_EQ(WaitForExit(), way.exitCode);
  ExpectTerminalRestored();
  for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, WaysOut,
    ::testing::Values(WayOut{.what = "Ctrl+C, the break request", .keys = "C-c", .exitCode = 255},
                      WayOut{.what = "SIGINT", .signal = SIGINT, .exitCode = 255},
                      WayOut{.what = "SIGTERM", .signal = SIGTERM, .exitCode = 255},
                      WayOut{.what = "SIGHUP", .signal = SIGHUP, .exitCode = 255},
                      WayOut{.what = "SIGQUIT", .signal = SIGQUIT, .exitCode = 255},
                      WayOut{.what = "SIGPIPE", .signal = SIGPIPE, .exitCode = 255},
                      WayOut{.what = "SIGUSR1", .signal = SIGUSR1, .exitCode = 255},
                      WayOut{.what = "SIGUSR2", .signal = SIGUSR2, .exitCode = 255},
                      WayOut{.what = "SIGALRM", .signal = SIGALRM, .exitCode = 255},
                      WayOut{.what = "SIGXCPU, the CPU-time limit", .signal = SIGXCPU, .exitCode = 255},
                      WayOut{.what = "SIGVTALRM", .signal = SIGVTALRM, .exitCode = 255},
                      WayOut{.what = "SIGPROF", .signal = SIGPROF, .exitCode = 255},
                      WayOut{.what = "SIGIO", .signal = SIGIO, .exitCode = 255},
                      WayOut{.what = "SIGPWR", .signal = SIGPWR, .exitCode = 255},
                      WayOut{.what = "SIGSTKFLT", .signal = SIGSTKFLT, .exitCode = 255},
                      WayOut{.what = "SIGRTMIN", .signal = SIGRTMIN, .exitCode = 255},
                      // The shell reports death by signal N as 128 + N.
                      WayOut{.what = "a crash", .signal = SIGABRT, .exitCode = 128 + SIGABRT},
                      WayOut{.what = "GLib's fatal error, SIGTRAP", .signal = SIGTRAP, .exitCode = 128 + SIGTRAP},
                      WayOut{.what = "a forbidden system call, SIGSYS", .signal = SIGSYS, .exitCode = 128 + SIGSYS},
                      WayOut{.what = "a snapshot that cannot be written",
                             .settings = {"DROMB_SCRIPT=wait shot:/nonexistent-directory/menu.png"},
                             .exitCode = 2,
                             .waitForPicture = false},
                      WayOut{.what = "no driver file: the terminal is never taken",
                             .exitCode = 1,
                             .withDriverFile = false,
                             .waitForPicture = false}),
    [](const auto& paramInfo) { return "Case" + std::to_string(paramInfo.index); });

}  // namespace
