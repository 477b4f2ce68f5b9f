// The real binary in real terminal emulators under a private X server: xterm as a VT340, mlterm,
// kitty and Konsole, each at two sizes. `auto` must pick a graphics protocol the terminal really
// draws, the menu must show as the headless snapshot does, in its own colours, the animations must
// never show a blank or black picture, and both ways out must leave the terminal as it was. At
// 80x24 the picture, smaller than the screen, must be the snapshot reduced by the program's own
// rule, every line and letter in place; and xterm's picture must grow with its window.
#include <gtest/gtest.h>
#include <signal.h>  // Required for: kill(), SIGTERM
#include <sys/wait.h>  // Required for: waitpid(), wait()
#include <unistd.h>  // Required for: fork(), execl(), _exit(), read()

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/display/terminal/picture_scale.h"
#include "support/demo_directory.h"
#include "support/png_reader.h"
#include "support/private_sshd.h"
#include "support/rate_relay.h"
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
  const char* expectedMode;  // As the title names it; null where the terminal shows no title.
  const char* windowClass = nullptr;  // Found by this class where the title is not the program's.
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

// Konsole's size is its window's: about 8x17 pixels a cell, with its menu and tool bar above.
// Its runtime directory is the test's own (Start makes it), or Qt leaves one in /tmp.
std::string KonsoleCommand(int columns, int rows, const std::string& script) {
  const std::string runtime = (std::filesystem::path(script).parent_path() / "runtime").string();
  return "env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR='" + runtime + "' konsole --nofork -qwindowgeometry " +
         std::to_string(columns * 8 + 24) + "x" + std::to_string(rows * 17 + 60) + "+0+0 -e sh " + script;
}

// Konsole shows no title of the program's: the feedback goes to the status line, and the window
// is found by its class.
const std::vector<Emulator> Emulators = {
    {"xterm", XtermCommand, "sixel"},
    {"mlterm", MltermCommand, "sixel"},
    {"kitty", KittyCommand, "kitty"},
    {"konsole", KonsoleCommand, nullptr, "konsole"},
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
    // The shell that runs the demo tells its process id first, which the demo keeps.
    const std::string local = std::string("sh -c \"echo \\$\\$ > demo.pid; exec env -u DISPLAY -u WAYLAND_DISPLAY "
                                          "DROMB_SEED=1 '") + DROMB_DEMO_BINARY + "'\"";
    std::ofstream(directory_ / "run.sh") << "cd '" << directory_.string() << "'\n"
                                         << "stty -g > stty.before\n"
                                         << (demoCommand_.empty() ? local : demoCommand_) << "\n"
                                         << "echo $? > rc.tmp && mv rc.tmp rc\n"
                                         << "stty -g > stty.after\n"
                                         << "exec sleep 600\n";
    std::filesystem::create_directory(directory_ / "runtime");
    std::filesystem::permissions(directory_ / "runtime", std::filesystem::perms::owner_all);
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
    const std::optional<unsigned long> found = c.emulator.windowClass
                                                   ? server_->FindWindowOfClass(c.emulator.windowClass, 60)
                                                   : server_->FindWindow("dromb-demo", 60);
    ASSERT_TRUE(found) << "no window of the demo";
    window_ = *found;
  }

  Shot Take() {
    const WindowArea area = server_->Area(window_);
    return {area.width, area.height, server_->Capture(area)};
  }

  // Waits for the menu (or `snapshot`, framed as the menu is) to show as the snapshot does;
  // returns where the picture lies.
  Placement ExpectMenu(const IndexedImage* snapshot = nullptr) {
    Placement placement;
    Comparison comparison;
    const bool shown = Eventually(
        [&] {
          const Shot shot = Take();
          placement = FindPicture(shot, frameColor_);
          if (!placement.found) return false;
          comparison = Compare(shot, placement, snapshot ? *snapshot : menu_);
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

  // The frame files that the demo run here has in /dev/shm (kitty's, where kitty reads them).
  std::vector<std::filesystem::path> FrameFiles() {
    std::vector<std::filesystem::path> files;
    const std::string pid = ReadFile(directory_ / "demo.pid");
    if (pid.empty() || !std::filesystem::is_directory("/dev/shm")) return files;
    const std::string prefix = "dromb-demo-" + std::to_string(std::stol(pid)) + "-";
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm")) {
      if (entry.path().filename().string().starts_with(prefix)) files.push_back(entry.path());
    }
    return files;
  }

  // The termios mode as it was, the picture gone with the alternate screen, and no file left.
  void ExpectTerminalRestored() {
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(directory_ / "stty.after"); }));
    EXPECT_EQ(FrameFiles(), std::vector<std::filesystem::path>{}) << "a frame file outlived the demo";
    EXPECT_EQ(ReadFile(directory_ / "stty.after"), ReadFile(directory_ / "stty.before"));
    EXPECT_TRUE(Eventually([&] { return !FindPicture(Take(), frameColor_).found; }, std::chrono::seconds(5)))
        << "the picture stays on the screen after the end";
  }

  std::unique_ptr<XServer> server_;
  std::string demoCommand_;  // How the run starts the demo, where not on this terminal directly.
  IndexedImage menu_;
  Rgb frameColor_{};
  pid_t emulator_ = -1;
  unsigned long window_ = 0;
};

TEST_P(TerminalEmulators, PicksItsProtocolShowsTheMenuAnimatesAndQuitsWithCode0) {
  Start();
  if (const char* mode = GetParam().emulator.expectedMode) {
    EXPECT_NE(server_->Title(window_).find(std::string("(") + mode + ")"), std::string::npos) << server_->Title(window_);
  }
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
                                           Case{Emulators[2], 160, 50}, Case{Emulators[2], 80, 30},
                                           Case{Emulators[3], 160, 50}, Case{Emulators[3], 80, 30}),
                         [](const auto& paramInfo) {
                           return std::string(paramInfo.param.emulator.name) + "_" + std::to_string(paramInfo.param.columns) +
                                  "x" + std::to_string(paramInfo.param.rows);
                         });

// The snapshot reduced by the program's own rule at `width`, as the terminal should show it.
IndexedImage Reduced(const IndexedImage& snapshot, int width) {
  platform::Surface screen;
  for (int y = 0; y < snapshot.height; ++y) {
    for (int x = 0; x < snapshot.width; ++x) screen.Set(x, y, snapshot.At(x, y));
  }
  const platform::PictureScale scale(width, width / 4 * 3);
  IndexedImage reduced = snapshot;
  reduced.width = scale.Width();
  reduced.height = scale.Height();
  reduced.pixels.assign(static_cast<std::size_t>(reduced.width) * reduced.height, 0);
  scale.Scale(screen, {0, 0, reduced.width, reduced.height}, reduced.pixels.data());
  return reduced;
}

// The box of the pixels within `distance` of `color`.
struct Extent {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Extent ExtentOf(int width, int height, const std::function<Rgb(int, int)>& at, Rgb color, int distance) {
  Extent extent;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (Distance(at(x, y), color) > distance) continue;
      extent.left = std::min(extent.left, x), extent.right = std::max(extent.right, x);
      extent.top = std::min(extent.top, y), extent.bottom = std::max(extent.bottom, y);
    }
  }
  return extent;
}

class FrameFileTerminals : public TerminalEmulators {};

// kitty on this machine reads the frames from a file of the demo's: after a pixel fade sent that way
// (every frame an edit of the whole picture), the fades menu drawn over it must be exactly the
// headless snapshot's, and the file must be gone when the demo ends.
TEST_P(FrameFileTerminals, ThePixelFadeThroughTheFileLeavesTheExactMenuAndNoFile) {
  const testing_support::BinaryRun headless = testing_support::RunDemo(
      directory_, {{"DROMB_VIDEO", "headless"}, {"DROMB_SEED", "1"}, {"DROMB_SCRIPT", "d wait shot:fades.png q q"}});
  ASSERT_EQ(headless.exitCode, 0) << headless.err;
  const IndexedImage fades = testing_support::ReadIndexedPng(directory_ / "fades.png");
  Start();
  const Placement placement = ExpectMenu();
  if (!placement.found) return;
  ASSERT_TRUE(server_->Type(window_, "d"));
  ExpectMenu(&fades);
  // The fades menu as kitty shows it, pixel for pixel, within the picture's frame.
  const auto [left, top] = placement.Map(FrameLeft, FrameTop);
  const auto [right, bottom] = placement.Map(FrameRight, FrameBottom);
  const auto picture = [&, left = left, top = top, right = right, bottom = bottom] {
    const Shot shot = Take();
    std::vector<Rgb> pixels;
    for (int y = top; y <= bottom && y < shot.height; ++y) {
      for (int x = left; x <= right && x < shot.width; ++x) pixels.push_back(shot.At(x, y));
    }
    return pixels;
  };
  std::vector<Rgb> menu = picture();
  EXPECT_TRUE(Eventually([&] { return std::exchange(menu, picture()) == menu; }, std::chrono::seconds(5)))
      << "the fades menu never settles";
  const long fadeShows = static_cast<long>(2000 * placement.scaleX * placement.scaleY);
  ASSERT_TRUE(server_->Type(window_, "g"));
  EXPECT_TRUE(Eventually([&] { return ColorfulPixels(Take(), placement) > fadeShows; }, std::chrono::seconds(10)));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  // The fade's edits cover the whole picture: two slots of its colours.
  const std::vector<std::filesystem::path> files = FrameFiles();
  ASSERT_EQ(files.size(), 1u) << "kitty is not sent the frames through a file";
  EXPECT_GE(std::filesystem::file_size(files[0]), 2 * 3 * static_cast<std::uintmax_t>(placement.scaleX * 800) *
                                                      static_cast<std::uintmax_t>(placement.scaleY * 600) * 9 / 10);
  ASSERT_TRUE(server_->Type(window_, "x"));  // Chooses nothing: the fades menu is drawn again.
  ExpectMenu(&fades);
  long differ = 0;
  EXPECT_TRUE(Eventually(
      [&] {
        const std::vector<Rgb> now = picture();
        differ = 0;
        for (std::size_t i = 0; i < std::min(now.size(), menu.size()); ++i) differ += !(now[i] == menu[i]);
        return now.size() == menu.size() && differ == 0;
      },
      std::chrono::seconds(10)))
      << differ << " pixels differ from the fades menu before the fade";
  ASSERT_TRUE(server_->Type(window_, "q q"));
  EXPECT_EQ(WaitForExit(), 0);
  ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(Terminals, FrameFileTerminals, ::testing::Values(Case{Emulators[2], 160, 50}),
                         [](const auto& paramInfo) {
                           return std::string(paramInfo.param.emulator.name) + "_" + std::to_string(paramInfo.param.columns) +
                                  "x" + std::to_string(paramInfo.param.rows);
                         });

class SmallTerminals : public TerminalEmulators {};

// Smaller than the screen the picture is reduced, and every pixel of it must be what the reduction
// of the snapshot gives: nearest-pixel sampling dropped the frame's top and left lines and half the
// letters ("Choose:" read "ose"). The size is found from the frame as shown.
TEST_P(SmallTerminals, TheMenuIsTheSnapshotReducedByTheSameRule) {
  Start();
  const Placement placement = ExpectMenu();
  if (!placement.found) return;
  const Shot shot = Take();
  const Extent shown = ExtentOf(shot.width, shot.height, [&](int x, int y) { return shot.At(x, y); }, frameColor_, 12);
  ASSERT_LT(shown.right - shown.left, FrameRight - FrameLeft) << "the picture is not reduced at this size";
  std::optional<IndexedImage> expected;
  Extent frame;
  for (int width = 4; width < platform::ScreenWidth && !expected; width += 4) {
    IndexedImage reduced = Reduced(menu_, width);
    frame = ExtentOf(reduced.width, reduced.height, [&](int x, int y) { return reduced.palette[reduced.At(x, y)]; },
                     frameColor_, 0);
    if (frame.right - frame.left == shown.right - shown.left && frame.bottom - frame.top == shown.bottom - shown.top) {
      expected = std::move(reduced);
    }
  }
  ASSERT_TRUE(expected) << "no reduction of the snapshot has the frame's size as shown";
  long same = 0, lit = 0, litShown = 0;
  for (int y = 0; y < expected->height; ++y) {
    for (int x = 0; x < expected->width; ++x) {
      const int sx = shown.left - frame.left + x, sy = shown.top - frame.top + y;
      ASSERT_TRUE(sx >= 0 && sy >= 0 && sx < shot.width && sy < shot.height);
      const bool close = Distance(shot.At(sx, sy), expected->palette[expected->At(x, y)]) <= 9;
      same += close;
      if (expected->At(x, y) != 0) {
        ++lit;
        litShown += close;
      }
    }
  }
  const double area = static_cast<double>(expected->width) * expected->height;
  EXPECT_GE(static_cast<double>(same) / area, 0.995) << expected->width << "x" << expected->height;
  EXPECT_GE(static_cast<double>(litShown) / static_cast<double>(lit), 0.99) << "lines and letters lost";
}

INSTANTIATE_TEST_SUITE_P(Terminals, SmallTerminals,
                         ::testing::Values(Case{Emulators[0], 80, 24}, Case{Emulators[2], 80, 24}),
                         [](const auto& paramInfo) {
                           return std::string(paramInfo.param.emulator.name) + "_" + std::to_string(paramInfo.param.columns) +
                                  "x" + std::to_string(paramInfo.param.rows);
                         });

class GrowingTerminals : public TerminalEmulators {};

// xterm tells the largest sixel image as the smaller of its window and its own limit, so the
// picture can grow with the window only if it is asked again after each resize.
TEST_P(GrowingTerminals, EnlargingTheWindowGrowsThePicture) {
  Start();
  const Placement before = ExpectMenu();
  if (!before.found) return;
  server_->Resize(window_, 1400, 1000);
  Placement after;
  EXPECT_TRUE(Eventually(
      [&] {
        after = FindPicture(Take(), frameColor_);
        return after.found && after.scaleX > before.scaleX * 1.1;
      },
      std::chrono::seconds(10)))
      << "the picture stays at " << before.scaleX << " of the screen, now " << after.scaleX;
  const WindowArea area = server_->Area(window_);
  EXPECT_GE(area.width, 1300) << "the window did not grow";
  const Placement shown = ExpectMenu();
  EXPECT_NEAR(shown.scaleX, after.scaleX, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Terminals, GrowingTerminals, ::testing::Values(Case{Emulators[0], 160, 50}),
                         [](const auto& paramInfo) {
                           return std::string(paramInfo.param.emulator.name) + "_" + std::to_string(paramInfo.param.columns) +
                                  "x" + std::to_string(paramInfo.param.rows);
                         });

// The demo over `ssh -t` to a private sshd, through a relay that lets 256 kB a second reach the
// terminal: the backlog then sits in sshd's and TCP's buffers, as on a slow link, where the
// program's writes cannot see it. The menu must show in its colours, a key must stop the pixel
// fade and bring the menu back, and Ctrl+C must end the program with its code, the terminal as it
// was. (How fast, at which rate, is measured by scripts/bench.sh link.)
class OverASlowLink : public TerminalEmulators {
 protected:
  void SetUp() override {
    TerminalEmulators::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string why;
    sshd_ = testing_support::PrivateSshd::Start(directory_ / "sshd", why);
    if (!sshd_) GTEST_SKIP() << why;
    relay_ = testing_support::RateRelay::Start(sshd_->Port(), 256'000, why);
    ASSERT_TRUE(relay_) << why;
    demoCommand_ = sshd_->Client(relay_->Port(), "cd " + testing_support::ShellQuote(directory_.string()) +
                                                     " && DROMB_SEED=1 " + testing_support::ShellQuote(DROMB_DEMO_BINARY));
  }
  void TearDown() override {
    relay_.reset();
    sshd_.reset();
    TerminalEmulators::TearDown();
  }

  std::unique_ptr<testing_support::PrivateSshd> sshd_;
  std::unique_ptr<testing_support::RateRelay> relay_;
};

TEST_P(OverASlowLink, TheMenuShowsAKeyStopsThePixelFadeAndCtrlCEndsIt) {
  Start();
  const Placement placement = ExpectMenu();
  if (!placement.found) return;
  const long fadeShows = static_cast<long>(2000 * placement.scaleX * placement.scaleY);
  ASSERT_TRUE(server_->Type(window_, "d"));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const long menuShows = ColorfulPixels(Take(), placement);
  ASSERT_TRUE(server_->Type(window_, "g"));
  EXPECT_TRUE(Eventually([&] { return ColorfulPixels(Take(), placement) > fadeShows + 2 * menuShows; }))
      << "no pixel fade";
  ASSERT_TRUE(server_->Type(window_, "x"));  // Chooses nothing: the fades menu is drawn again.
  EXPECT_TRUE(Eventually([&] {
    const Shot shot = Take();
    return FindPicture(shot, frameColor_).found && ColorfulPixels(shot, placement) < 2 * menuShows + 500;
  })) << "the key never stopped the fade";
  ASSERT_TRUE(server_->Type(window_, "g"));
  EXPECT_TRUE(Eventually([&] { return ColorfulPixels(Take(), placement) > fadeShows + 2 * menuShows; }));
  ASSERT_TRUE(server_->Type(window_, "ctrl+c"));
  EXPECT_EQ(WaitForExit(), 255);
  ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(Terminals, OverASlowLink, ::testing::Values(Case{Emulators[0], 160, 50}, Case{Emulators[2], 160, 50}),
                         [](const auto& paramInfo) {
                           return std::string(paramInfo.param.emulator.name) + "_" + std::to_string(paramInfo.param.columns) +
                                  "x" + std::to_string(paramInfo.param.rows);
                         });

}  // namespace
