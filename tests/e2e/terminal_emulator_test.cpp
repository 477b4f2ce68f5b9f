// The real binary in real terminal emulators under a private X server: xterm as a VT340, mlterm
// and kitty, each at two sizes. `auto` must pick the terminal's own graphics protocol, the menu
// must show as the headless snapshot does, in its own colours, the animations must never show
// a blank or black picture, and both ways out must leave the terminal as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/demo_directory.h"
#include "support/png_reader.h"
#include "support/run_binary.h"
#include "support/x_server.h"

namespace {

using platform::Rgb;
using testing_support::IndexedImage;
using testing_support::WindowArea;
using testing_support::XServer;

constexpr auto PatientWait = std::chrono::seconds(30);  // Only a hung program takes this long.

// The menu's outer frame on the 800x600 screen.
constexpr int FrameLeft = 97, FrameTop = 97, FrameRight = 703, FrameBottom = 503;

struct Emulator {
  const char* name;
  std::string (*command)(int columns, int rows, const std::string& script);
  const char* expectedMode;  // As the title names it.
};

std::string XtermCommand(int columns, int rows, const std::string& script) {
  return "xterm -ti vt340 -geometry " + std::to_string(columns) + "x" + std::to_string(rows) + " -e sh " + script;
}
std::string MltermCommand(int columns, int rows, const std::string& script) {
  return "mlterm -g " + std::to_string(columns) + "x" + std::to_string(rows) + " -e sh " + script;
}
std::string KittyCommand(int columns, int rows, const std::string& script) {
  return "env LIBGL_ALWAYS_SOFTWARE=1 kitty -o remember_window_size=no -o initial_window_width=" +
         std::to_string(columns) + "c -o initial_window_height=" + std::to_string(rows) + "c sh " + script;
}

const std::vector<Emulator> Emulators = {
    {"xterm", XtermCommand, "sixel"},
    {"mlterm", MltermCommand, "sixel"},
    {"kitty", KittyCommand, "kitty"},
};

struct Case {
  Emulator emulator;
  int columns, rows;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.emulator.name << " " << c.columns << "x" << c.rows; }

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Eventually(const std::function<bool()>& condition, std::chrono::seconds patience = PatientWait) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return condition();
}

int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// A screenshot of the terminal's window.
struct Shot {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Where the 800x600 picture lies in a shot, found from its outer frame's colour.
struct Placement {
  double left = 0, top = 0, scaleX = 0, scaleY = 0;
  bool found = false;
  std::pair<int, int> Map(int x, int y) const {
    return {static_cast<int>(left + (x - FrameLeft) * scaleX + 0.5), static_cast<int>(top + (y - FrameTop) * scaleY + 0.5)};
  }
};

Placement FindPicture(const Shot& shot, Rgb frameColor) {
  int left = shot.width, right = -1, top = shot.height, bottom = -1;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (Distance(shot.At(x, y), frameColor) > 12) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  Placement placement;
  if (right - left < 100 || bottom - top < 60) return placement;
  placement.left = left;
  placement.top = top;
  placement.scaleX = static_cast<double>(right - left) / (FrameRight - FrameLeft);
  placement.scaleY = static_cast<double>(bottom - top) / (FrameBottom - FrameTop);
  placement.found = true;
  return placement;
}

// How the shot compares with the snapshot, read through the placement.
struct Comparison {
  double closeShare = 0;                // Of the snapshot's pixels, the share shown within a small distance.
  std::vector<int> colorsNotFoundExact;  // Indices of which no pixel shows within the protocol's steps.
};

Comparison Compare(const Shot& shot, const Placement& placement, const IndexedImage& snapshot) {
  Comparison comparison;
  std::vector<bool> used(256, false), exact(256, false);
  long close = 0;
  for (int y = 0; y < snapshot.height; ++y) {
    for (int x = 0; x < snapshot.width; ++x) {
      const std::uint8_t index = snapshot.At(x, y);
      used[index] = true;
      const auto [sx, sy] = placement.Map(x, y);
      if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height) continue;
      const int distance = Distance(shot.At(sx, sy), snapshot.palette[index]);
      close += distance <= 40;
      if (distance <= 9) exact[index] = true;
    }
  }
  comparison.closeShare = static_cast<double>(close) / (static_cast<double>(snapshot.width) * snapshot.height);
  for (int index = 1; index < 256; ++index) {
    if (used[index] && !exact[index]) comparison.colorsNotFoundExact.push_back(index);
  }
  return comparison;
}

// Pixels of the picture's area that are neither black nor white nor grey: what an animation shows.
long ColorfulPixels(const Shot& shot, const Placement& placement) {
  const auto [x0, y0] = placement.Map(0, 0);
  const auto [x1, y1] = placement.Map(799, 599);
  long count = 0;
  for (int y = std::max(0, y0); y <= std::min(y1, shot.height - 1); ++y) {
    for (int x = std::max(0, x0); x <= std::min(x1, shot.width - 1); ++x) {
      const Rgb c = shot.At(x, y);
      count += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 60;
    }
  }
  return count;
}

class TerminalEmulators : public testing_support::DemoDirectoryTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    const std::string program = GetParam().emulator.name;
    if (std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) != 0) {
      GTEST_SKIP() << program << " is not installed";
    }
    std::string why;
    server_ = XServer::Start(1920, 1200, why);
    if (!server_) GTEST_SKIP() << why;
    DemoDirectoryTest::SetUp();
    const testing_support::BinaryRun shot = testing_support::RunDemo(
        directory_, {{"DROMB_VIDEO", "headless"}, {"DROMB_SEED", "1"}, {"DROMB_SCRIPT", "wait shot:menu.png q"}});
    ASSERT_EQ(shot.exitCode, 0) << shot.err;
    menu_ = testing_support::ReadIndexedPng(directory_ / "menu.png");
    frameColor_ = menu_.palette[menu_.At(FrameLeft, FrameTop)];
  }

  void TearDown() override {
    if (emulator_ > 0) {
      kill(emulator_, SIGTERM);
      waitpid(emulator_, nullptr, 0);
    }
    server_.reset();
    DemoDirectoryTest::TearDown();
  }

  // Starts the emulator running the demo with no desktop in its environment, so that `auto`
  // chooses the terminal; the shell records the terminal's mode before and after, and the code.
  void Start() {
    std::ofstream(directory_ / "run.sh") << "cd '" << directory_.string() << "'\n"
                                         << "stty -g > stty.before\n"
                                         << "env -u DISPLAY -u WAYLAND_DISPLAY DROMB_SEED=1 '" << DROMB_DEMO_BINARY
                                         << "'\n"
                                         << "echo $? > rc.tmp && mv rc.tmp rc\n"
                                         << "stty -g > stty.after\n"
                                         << "exec sleep 600\n";
    const Case& c = GetParam();
    const std::string command = c.emulator.command(c.columns, c.rows, (directory_ / "run.sh").string());
    emulator_ = fork();
    if (emulator_ == 0) {
      setenv("DISPLAY", server_->Name().c_str(), 1);
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    const std::optional<unsigned long> found = server_->FindWindow("dromb-demo", 60);
    ASSERT_TRUE(found) << "no window titled by the demo";
    window_ = *found;
  }

  Shot Take() {
    const WindowArea area = server_->Area(window_);
    return {area.width, area.height, server_->Capture(area)};
  }

  // Waits for the menu to show as the snapshot does; returns where the picture lies.
  Placement ExpectMenu() {
    Placement placement;
    Comparison comparison;
    const bool shown = Eventually(
        [&] {
          const Shot shot = Take();
          placement = FindPicture(shot, frameColor_);
          if (!placement.found) return false;
          comparison = Compare(shot, placement, menu_);
          return comparison.closeShare >= 0.97 && comparison.colorsNotFoundExact.empty();
        },
        std::chrono::seconds(20));
    EXPECT_TRUE(placement.found) << "the menu's frame is nowhere on the screen";
    EXPECT_TRUE(shown) << "pixels close to the snapshot: " << comparison.closeShare << "; colours not shown exactly: "
                       << ::testing::PrintToString(comparison.colorsNotFoundExact);
    return placement;
  }

  std::optional<int> WaitForExit() {
    if (!Eventually([&] { return std::filesystem::exists(directory_ / "rc"); })) return std::nullopt;
    return std::stoi(ReadFile(directory_ / "rc"));
  }

  // The termios mode as it was, and the picture gone with the alternate screen.
  void ExpectTerminalRestored() {
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(directory_ / "stty.after"); }));
    EXPECT_EQ(ReadFile(directory_ / "stty.after"), ReadFile(directory_ / "stty.before"));
    EXPECT_TRUE(Eventually([&] { return !FindPicture(Take(), frameColor_).found; }, std::chrono::seconds(5)))
        << "the picture stays on the screen after the end";
  }

  std::unique_ptr<XServer> server_;
  IndexedImage menu_;
  Rgb frameColor_{};
  pid_t emulator_ = -1;
  unsigned long window_ = 0;
};

TEST_P(TerminalEmulators, PicksItsProtocolShowsTheMenuAnimatesAndQuitsWithCode0) {
  Start();
  EXPECT_NE(server_->Title(window_).find(std::string("(") + GetParam().emulator.expectedMode + ")"), std::string::npos)
      << server_->Title(window_);
  const Placement placement = ExpectMenu();
  if (!placement.found) return;

  // The thresholds are pixels of the 800x600 screen, counted at the size the picture is shown.
  const double area = placement.scaleX * placement.scaleY;
  // Each animation is first waited for (a slow machine takes a while to leave the menus), then
  // watched: every shot from then on must show it.
  ASSERT_TRUE(server_->Type(window_, "d a"));
  const long fadeShows = static_cast<long>(2000 * area), spritesShow = static_cast<long>(100 * area);
  EXPECT_TRUE(Eventually([&] { return ColorfulPixels(Take(), placement) > fadeShows; }, std::chrono::seconds(10)));
  for (int i = 0; i < 5; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_GT(ColorfulPixels(Take(), placement), fadeShows) << "colour fade, shot " << i << ": blank or black";
  }
  // The fade ends at the end of its cycle, the menus pass, and the sprites start from a black screen.
  ASSERT_TRUE(server_->Type(window_, "q e"));
  EXPECT_TRUE(Eventually(
      [&] {
        const Shot shot = Take();
        return !FindPicture(shot, frameColor_).found && ColorfulPixels(shot, placement) > spritesShow;
      },
      std::chrono::seconds(10)));
  for (int i = 0; i < 5; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_GT(ColorfulPixels(Take(), placement), spritesShow) << "sprites, shot " << i << ": blank or black";
  }
  // The sprites run their course and the main menu is back; Q there shows the end and exits.
  ExpectMenu();
  ASSERT_TRUE(server_->Type(window_, "q"));
  EXPECT_EQ(WaitForExit(), 0);
  ExpectTerminalRestored();
}

TEST_P(TerminalEmulators, CtrlCEndsWithCode255) {
  Start();
  if (!ExpectMenu().found) return;
  ASSERT_TRUE(server_->Type(window_, "ctrl+c"));
  EXPECT_EQ(WaitForExit(), 255);
  ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalEmulators,
                         ::testing::Values(Case{Emulators[0], 160, 50}, Case{Emulators[0], 80, 30},
                                           Case{Emulators[1], 160, 50}, Case{Emulators[1], 80, 30},
                                           Case{Emulators[2], 160, 50}, Case{Emulators[2], 80, 30}),
                         [](const auto& paramInfo) {
                           return std::string(paramInfo.param.emulator.name) + "_" + std::to_string(paramInfo.param.columns) +
                                  "x" + std::to_string(paramInfo.param.rows);
                         });

}  // namespace
