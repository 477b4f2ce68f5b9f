// The terminal front end over a real link, as a user meets it: the real program in xterm (sixel,
// and half blocks) and kitty under a private Xvfb, run locally and over `ssh -t` to a private sshd
// through a relay that limits the server-to-client direction to a given rate. For each it
// measures, during the pixel fade, how long a key takes to show on the screen (the fade stops and
// the fades menu is drawn; min/median/max of five), how long Ctrl+C takes to give the shell back,
// the frames a second the screen shows and the share of a core the program spends.
#include <signal.h>  // Required for: kill(), SIGTERM
#include <sys/wait.h>  // Required for: waitpid()
#include <unistd.h>  // Required for: fork(), execl(), _exit(), sleep()

#include <algorithm>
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

#include "support/private_sshd.h"
#include "support/rate_relay.h"
#include "support/test_platform.h"
#include "support/process_cpu.h"
#include "support/x_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::CpuSeconds;
using testing_support::XServer;

constexpr int Samples = 5;
constexpr double FadeSeconds = 1.5;  // The fade runs this long, once it shows, before the key.
constexpr auto Patience = std::chrono::seconds(40);

struct Setup {
  const char* emulator;
  const char* mode;  // DROMB_TERMINAL_MODE.
};

struct Link {
  const char* name;
  bool ssh;
  long bytesPerSecond;  // 0: no limit.
};

std::string EmulatorCommand(const std::string& emulator, const std::string& script) {
  if (emulator == "kitty") {
    return "env LIBGL_ALWAYS_SOFTWARE=1 kitty -o remember_window_size=no -o initial_window_width=160c "
           "-o initial_window_height=50c sh " + script;
  }
  return "xterm -ti vt340 -geometry 160x50 -e sh " + script;
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
  std::vector<double> keyToScreen;  // ms
  std::optional<double> ctrlCToShell;
  double framesPerSecond = 0, core = 0, linkKilobytesPerSecond = 0;
};

class Run {
 public:
  Run(XServer& server, const std::filesystem::path& directory) : server_(server), directory_(directory) {}
  ~Run() { Stop(); }

  bool Start(const Setup& setup, const Link& link, const testing_support::PrivateSshd* sshd, int port) {
    std::filesystem::remove(directory_ / "ended");
    std::filesystem::remove(directory_ / "demo.pid");
    std::string demo = "cd " + testing_support::ShellQuote(directory_.string()) +
                       " && echo $$ > demo.pid && exec env -u DISPLAY -u WAYLAND_DISPLAY DROMB_SEED=1 "
                       "DROMB_TERMINAL_MODE=" + std::string(setup.mode) + " " DROMB_DEMO_BINARY;
    demo = link.ssh ? sshd->Client(port, demo) : "sh -c " + testing_support::ShellQuote(demo);
    std::ofstream(directory_ / "run.sh") << demo << "\n"
                                         << "date +%s.%N > " << (directory_ / "ended.tmp").string() << " && mv "
                                         << (directory_ / "ended.tmp").string() << " "
                                         << (directory_ / "ended").string() << "\n"
                                         << "exec sleep 600\n";
    const std::string command = EmulatorCommand(setup.emulator, (directory_ / "run.sh").string());
    emulator_ = fork();
    if (emulator_ == 0) {
      setenv("DISPLAY", server_.Name().c_str(), 1);
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    const std::optional<unsigned long> window = server_.FindWindow("dromb-demo", 60);
    if (!window) return false;
    window_ = *window;
    for (int i = 0; i < 100 && !std::filesystem::exists(directory_ / "demo.pid"); ++i) Sleep(0.05);
    std::ifstream(directory_ / "demo.pid") >> demo_;
    return demo_ > 0;
  }

  void Stop() {
    if (emulator_ > 0) {
      kill(emulator_, SIGTERM);
      waitpid(emulator_, nullptr, 0);
      emulator_ = -1;
    }
  }

  // Pixels that are neither black nor white nor grey: the fade shows many, the menu few.
  long Colourful() {
    const std::vector<platform::Rgb> shot = server_.Capture(server_.Area(window_));
    long count = 0;
    for (const platform::Rgb& c : shot) count += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 60;
    return count;
  }

  bool WaitFor(const std::function<bool(long)>& condition) {
    const Clock::time_point deadline = Clock::now() + Patience;
    while (Clock::now() < deadline) {
      if (condition(Colourful())) return true;
    }
    return false;
  }

  // Waits until the fades menu shows, settled, and returns its count of colourful pixels.
  long SettledMenu() {
    long last = -1;
    for (int i = 0; i < 400; ++i) {
      Sleep(0.1);
      const long now = Colourful();
      if (now > 0 && now == last) return now;
      last = now;
    }
    return last;
  }

  Figures Measure(const testing_support::RateRelay* relay) {
    Figures figures;
    server_.Type(window_, "d");  // Focuses the window; the fades menu.
    const long menu = SettledMenu();
    for (int sample = 0; sample < Samples; ++sample) {
      server_.Press("g");
      if (!WaitFor([&](long c) { return c > 4 * menu + 2000; })) break;
      if (sample == 0) MeasureFrames(figures, relay);
      else Sleep(FadeSeconds);
      server_.Press("x");  // No entry: the fade stops and the fades menu is drawn again.
      const Clock::time_point pressed = Clock::now();
      if (!WaitFor([&](long c) { return c < 2 * menu + 500; })) break;
      figures.keyToScreen.push_back(Milliseconds(Clock::now() - pressed));
      Sleep(0.5);
    }
    server_.Press("g");
    if (WaitFor([&](long c) { return c > 4 * menu + 2000; })) {
      Sleep(FadeSeconds);
      server_.Press("c", true);
      const auto pressed = std::chrono::system_clock::now();
      const Clock::time_point deadline = Clock::now() + Patience;
      while (!std::filesystem::exists(directory_ / "ended") && Clock::now() < deadline) Sleep(0.002);
      double ended = 0;
      std::ifstream(directory_ / "ended") >> ended;
      if (ended > 0) {
        const double start = std::chrono::duration<double>(pressed.time_since_epoch()).count();
        figures.ctrlCToShell = (ended - start) * 1000;
      }
    }
    return figures;
  }

 private:
  // Distinct pictures a second on the screen, the program's CPU and the bytes the link carried,
  // over the fade's first FadeSeconds.
  void MeasureFrames(Figures& figures, const testing_support::RateRelay* relay) {
    const double cpu = CpuSeconds(demo_);
    const long bytes = relay ? relay->BytesToClient() : 0;
    const Clock::time_point start = Clock::now();
    std::vector<platform::Rgb> last;
    int changes = 0;
    while (Clock::now() - start < std::chrono::duration<double>(FadeSeconds)) {
      std::vector<platform::Rgb> shot = server_.Capture(server_.Area(window_));
      if (shot != last) ++changes;
      last = std::move(shot);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.framesPerSecond = (changes - 1) / seconds;
    figures.core = (CpuSeconds(demo_) - cpu) / seconds;
    if (relay) figures.linkKilobytesPerSecond = static_cast<double>(relay->BytesToClient() - bytes) / seconds / 1000;
  }

  XServer& server_;
  std::filesystem::path directory_;
  pid_t emulator_ = -1;
  pid_t demo_ = -1;
  unsigned long window_ = 0;
};

std::string Latencies(std::vector<double> values) {
  if (values.empty()) return "-";
  std::sort(values.begin(), values.end());
  char text[64];
  std::snprintf(text, sizeof text, "%.0f/%.0f/%.0f", values.front(), values[values.size() / 2], values.back());
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  // Arguments narrow the rows: each names an emulator, a mode or a link ("xterm", "256kB/s"), and
  // a row runs when it has every one named.
  const auto wanted = [&](const Setup& setup, const Link& link) {
    for (int i = 1; i < argc; ++i) {
      const std::string name = argv[i];
      if (name != setup.emulator && name != setup.mode && name != link.name) return false;
    }
    return true;
  };
  std::string why;
  std::unique_ptr<XServer> server = XServer::Start(1920, 1200, why);
  if (!server) {
    std::fprintf(stderr, "terminal-link-bench: %s\n", why.c_str());
    return 1;
  }
  const std::filesystem::path directory = testing_support::MakeTempDirectory();
  std::filesystem::copy_file(DROMB_DRIVER_FILE, directory / "SVGA256.BGI");
  std::unique_ptr<testing_support::PrivateSshd> sshd = testing_support::PrivateSshd::Start(directory / "sshd", why);
  if (!sshd) {
    std::fprintf(stderr, "terminal-link-bench: %s\n", why.c_str());
    return 1;
  }
  const std::vector<Setup> setups = {{"xterm", "sixel"}, {"kitty", "kitty"}, {"xterm", "halfblocks"}};
  const std::vector<Link> links = {
      {"local", false, 0}, {"ssh", true, 0}, {"1MB/s", true, 1'000'000}, {"256kB/s", true, 256'000}};
  std::printf("%-6s %-10s %-8s %22s %14s %9s %6s %9s\n", "term", "mode", "link", "key->screen ms min/med/max",
              "Ctrl+C->shell", "frames/s", "core", "link kB/s");
  std::fflush(stdout);  // Before any fork, which would copy what is not yet written.
  for (const Setup& setup : setups) {
    for (const Link& link : links) {
      if (!wanted(setup, link)) continue;
      std::unique_ptr<testing_support::RateRelay> relay;
      if (link.ssh) {
        relay = testing_support::RateRelay::Start(sshd->Port(), link.bytesPerSecond, why);
        if (!relay) {
          std::fprintf(stderr, "terminal-link-bench: %s\n", why.c_str());
          return 1;
        }
      }
      Run run(*server, directory);
      Figures figures;
      if (run.Start(setup, link, sshd.get(), relay ? relay->Port() : 0)) figures = run.Measure(relay.get());
      char ctrlC[32] = "-";
      if (figures.ctrlCToShell) std::snprintf(ctrlC, sizeof ctrlC, "%.0f", *figures.ctrlCToShell);
      std::printf("%-6s %-10s %-8s %22s %14s %9.1f %6.2f %9.0f\n", setup.emulator, setup.mode, link.name,
                  Latencies(figures.keyToScreen).c_str(), ctrlC, figures.framesPerSecond, figures.core,
                  figures.linkKilobytesPerSecond);
      std::fflush(stdout);
    }
  }
  sshd.reset();
  std::filesystem::remove_all(directory);
  return 0;
}
