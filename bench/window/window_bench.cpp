// The window's cost on this machine, per presenting path: CPU, presents and wake-ups a second
// while the menu waits and while three busy effects run, at 800x600 and fullscreen, beside a bare
// SDL loop that presents a changing frame at 60 Hz the same way; time to the first present; peak
// RSS. Then the targets: the surface path's fullscreen pixel fade against the bare loop on desktops
// of 1920x1080 and 3840x2160, the best of a few alternating runs of each. Every run is the real
// program under a private Xvfb, its presents counted by a preloaded counter (SDL's present calls),
// its CPU and wake-ups read from /proc.
#include <SDL.h>  // Required for: SDL_Init(), SDL_CreateWindow(), SDL_Surface, SDL_Event
#include <X11/Xlib.h>  // Required for: Display
#include <fcntl.h>  // Required for: open(), O_RDWR
#include <signal.h>  // Required for: kill(), SIGTERM
#include <sys/mman.h>  // Required for: mmap(), munmap()
#include <sys/wait.h>  // Required for: waitpid()
#include <time.h>  // Required for: clock_gettime(), timespec, CLOCK_MONOTONIC
#include <unistd.h>  // Required for: fork(), _exit(), read(), write()

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/window/present_counter.h"
#include "support/process_cpu.h"
#include "support/x_server.h"

namespace {

using testing_support::CpuSeconds;

constexpr double SettleSeconds = 1.0;   // After the first present, before measuring.
constexpr double MeasureSeconds = 4.0;
constexpr int FirstPresentRuns = 7;     // The median of these.
constexpr int TargetRuns = 3;           // Alternating runs of the program and the floor; the best of each.
constexpr int DesktopWidth = 1920, DesktopHeight = 1080;

// The fullscreen pixel fade on the surface path against the bare loop, per desktop size.
struct TargetCase {
  int width, height;
  double limit;  // The program's CPU at most this many times the floor's.
};
constexpr TargetCase TargetCases[] = {{1920, 1080, 1.5}, {3840, 2160, 1.3}};

std::uint64_t MonotonicNanos() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(now.tv_nsec);
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// A /proc/PID/status figure ("VmHWM", "voluntary_ctxt_switches": the main thread's sleeps).
double StatusFigure(pid_t pid, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(name + ":")) return std::stod(line.substr(name.size() + 1));
  }
  return 0;
}

struct Figures {
  double cpuPercent = 0, presentsPerSecond = 0, wakesPerSecond = 0, rssMiB = 0, firstPresentMs = -1;
};

// A shared counter file and a child process with the counter preloaded.
class MeasuredRun {
 public:
  MeasuredRun(const std::vector<std::string>& command, const std::map<std::string, std::string>& environment,
              const std::filesystem::path& directory) {
    static int runs = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("dromb-window-bench-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
    const int file = open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (file < 0 || ftruncate(file, sizeof(bench::PresentCounts)) != 0) std::abort();
    counts_ = static_cast<bench::PresentCounts*>(
        mmap(nullptr, sizeof(bench::PresentCounts), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0));
    close(file);
    std::fflush(stdout);  // Or the child would write our buffered output again.
    started_ = MonotonicNanos();
    pid_ = fork();
    if (pid_ == 0) {
      for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
      setenv(bench::PresentCounterVariable, path_.c_str(), 1);
      setenv("LD_PRELOAD", DROMB_PRESENT_COUNTER, 1);
      if (chdir(directory.c_str()) != 0) _exit(126);
      std::freopen("/dev/null", "w", stdout);
      std::vector<char*> arguments;
      for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
      arguments.push_back(nullptr);
      execv(arguments[0], arguments.data());
      _exit(127);
    }
  }
  ~MeasuredRun() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    munmap(counts_, sizeof(bench::PresentCounts));
    std::filesystem::remove(path_);
  }

  // Milliseconds from the fork to the end of the first present, or -1 after five seconds.
  double FirstPresentMs() {
    for (int attempt = 0; attempt < 5000 && counts_->presents == 0; ++attempt) Sleep(0.001);
    if (counts_->presents == 0) return -1;
    return static_cast<double>(counts_->firstPresentNanos - started_) / 1e6;
  }

  Figures Measure() {
    Figures figures;
    figures.firstPresentMs = FirstPresentMs();
    if (figures.firstPresentMs < 0) return figures;
    Sleep(SettleSeconds);
    const double cpu = CpuSeconds(pid_);
    const std::uint64_t presents = counts_->presents;
    const double wakes = StatusFigure(pid_, "voluntary_ctxt_switches");
    const std::uint64_t from = MonotonicNanos();
    Sleep(MeasureSeconds);
    const double seconds = static_cast<double>(MonotonicNanos() - from) / 1e9;
    figures.cpuPercent = 100 * (CpuSeconds(pid_) - cpu) / seconds;
    figures.presentsPerSecond = static_cast<double>(counts_->presents - presents) / seconds;
    figures.wakesPerSecond = (StatusFigure(pid_, "voluntary_ctxt_switches") - wakes) / seconds;
    figures.rssMiB = StatusFigure(pid_, "VmHWM") / 1024;
    return figures;
  }

 private:
  std::filesystem::path path_;
  bench::PresentCounts* counts_ = nullptr;
  std::uint64_t started_ = 0;
  pid_t pid_ = -1;
};

// The floor: a bare SDL loop that changes every pixel of the picture's place and presents it at
// 60 Hz, through the window surface or a streaming texture, as the two paths do.
int FloorLoop(bool gpu, bool fullscreen) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });  // As the program does: late errors at the end.
  SDL_DisplayMode desktop{};
  if (fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) != 0) return 1;
  const int width = fullscreen ? desktop.w : 800, height = fullscreen ? desktop.h : 600;
  SDL_Window* window = SDL_CreateWindow("floor", 0, 0, width, height, fullscreen ? SDL_WINDOW_BORDERLESS : 0);
  const SDL_Rect place{(width - height * 4 / 3) / 2, 0, height * 4 / 3, height};
  SDL_Renderer* renderer = gpu ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  SDL_Texture* texture =
      gpu ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 800, 600) : nullptr;
  std::vector<std::uint32_t> frame(800 * 600);
  auto next = std::chrono::steady_clock::now();
  for (std::uint32_t tick = 0;; ++tick) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) return 0;
    }
    if (gpu) {
      std::fill(frame.begin(), frame.end(), tick * 0x010203u);
      SDL_UpdateTexture(texture, nullptr, frame.data(), 800 * 4);
      SDL_RenderCopy(renderer, texture, nullptr, &place);
      SDL_RenderPresent(renderer);
    } else {
      SDL_Surface* surface = SDL_GetWindowSurface(window);
      for (int y = place.y; y < place.y + place.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
        std::fill(row + place.x, row + place.x + place.w, tick * 0x010203u);
      }
      SDL_UpdateWindowSurfaceRects(window, &place, 1);
    }
    next += std::chrono::microseconds(16'667);
    std::this_thread::sleep_until(next);
  }
}

struct Scenario {
  const char* name;
  const char* script;  // Keys played into the program: the effect starts at once and runs on.
  bool fullscreen;
};

const Scenario Scenarios[] = {
    {"menu (idle)", "", false},
    {"text glow", "c", false},
    {"pixel fade", "d g", false},
    {"weird wipe", "d d", false},
    {"pixel fade, fullscreen", "d g", true},
};

void PrintRow(const std::string& path, const std::string& what, const Figures& f) {
  std::printf("| %-7s | %-32s | %6.1f%% | %6.1f | %7.0f | %6.1f |\n", path.c_str(), what.c_str(), f.cpuPercent,
              f.presentsPerSecond, f.wakesPerSecond, f.rssMiB);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--floor") {
    return FloorLoop(std::string(argv[2]) == "gpu", argc >= 4 && std::string(argv[3]) == "fullscreen");
  }
  std::string why;
  auto server = testing_support::XServer::Start(DesktopWidth, DesktopHeight, why);
  if (!server) {
    std::fprintf(stderr, "window-bench: %s\n", why.c_str());
    return 1;
  }
  const std::filesystem::path binary = DROMB_DEMO_BINARY;
  const std::filesystem::path directory = binary.parent_path();  // The driver file is there.
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  std::printf("Xvfb %dx%d, no window manager; %.0f s measured per row after %.0f s of settling\n\n", DesktopWidth,
              DesktopHeight, MeasureSeconds, SettleSeconds);
  std::printf("| path    | what                             |    CPU | presents/s | wakes/s | RSS MiB |\n");
  std::printf("|---------|----------------------------------|--------|------------|---------|---------|\n");
  std::map<std::string, std::vector<double>> firstPresents;
  for (const char* path : {"gpu", "surface"}) {
    for (const Scenario& scenario : Scenarios) {
      std::map<std::string, std::string> environment = {
          {"DISPLAY", server->Name()}, {"DROMB_RENDERER", path}, {"DROMB_SCRIPT", scenario.script}};
      if (scenario.fullscreen) environment["DROMB_FULLSCREEN"] = "1";
      MeasuredRun run({binary.string()}, environment, directory);
      PrintRow(path, scenario.name, run.Measure());
    }
    for (const bool fullscreen : {false, true}) {
      std::vector<std::string> command = {self, "--floor", path};
      if (fullscreen) command.push_back("fullscreen");
      MeasuredRun run(command, {{"DISPLAY", server->Name()}}, directory);
      PrintRow(path, fullscreen ? "floor: bare SDL loop, fullscreen" : "floor: bare SDL loop", run.Measure());
    }
    for (int attempt = 0; attempt < FirstPresentRuns; ++attempt) {
      MeasuredRun demo({binary.string()}, {{"DISPLAY", server->Name()}, {"DROMB_RENDERER", path}}, directory);
      firstPresents[std::string(path) + " program"].push_back(demo.FirstPresentMs());
      MeasuredRun floor({self, "--floor", path}, {{"DISPLAY", server->Name()}}, directory);
      firstPresents[std::string(path) + " floor"].push_back(floor.FirstPresentMs());
    }
  }
  std::printf("\nFirst present, from fork to the end of the first present call (median of %d):\n\n",
              FirstPresentRuns);
  std::printf("| path    | program | bare SDL loop |\n|---------|---------|---------------|\n");
  for (const char* path : {"gpu", "surface"}) {
    std::printf("| %-7s | %4.0f ms | %10.0f ms |\n", path, Median(firstPresents[std::string(path) + " program"]),
                Median(firstPresents[std::string(path) + " floor"]));
  }
  server.reset();

  std::printf("\nTargets: surface path, pixel fade fullscreen, CPU against the bare SDL loop fullscreen (best of %d "
              "runs each)\n\n",
              TargetRuns);
  std::printf("| desktop   | program | floor  | ratio | target | met? |\n|-----------|---------|--------|-------|--------|------|\n");
  int missed = 0;
  for (const TargetCase& target : TargetCases) {
    auto desktop = testing_support::XServer::Start(target.width, target.height, why);
    if (!desktop) {
      std::fprintf(stderr, "window-bench: %s\n", why.c_str());
      return 1;
    }
    double program = 1e9, floor = 1e9;
    for (int run = 0; run < TargetRuns; ++run) {
      MeasuredRun demo({binary.string()},
                       {{"DISPLAY", desktop->Name()}, {"DROMB_RENDERER", "surface"}, {"DROMB_SCRIPT", "d g"},
                        {"DROMB_FULLSCREEN", "1"}},
                       directory);
      program = std::min(program, demo.Measure().cpuPercent);
      MeasuredRun bare({self, "--floor", "surface", "fullscreen"}, {{"DISPLAY", desktop->Name()}}, directory);
      floor = std::min(floor, bare.Measure().cpuPercent);
    }
    const double ratio = floor > 0 ? program / floor : 0;
    const bool met = floor > 0 && ratio <= target.limit;
    missed += met ? 0 : 1;
    std::printf("| %4dx%-4d | %6.1f%% | %5.1f%% | %5.2f | <= %.1f | %-4s |\n", target.width, target.height, program, floor,
                ratio, target.limit, met ? "yes" : "NO");
  }
  std::printf("%s\n", missed == 0 ? "Every target met." : (std::to_string(missed) + " target(s) missed.").c_str());
  return 0;
}
