// The real binary, headless at the max speed, as a child process: its CPU time and peak memory
// (resident set) through every effect, and to its first menu.
#include <fcntl.h>         // Required for: open()
#include <sys/ptrace.h>    // Required for: ptrace(), to stop the child at its exit
#include <sys/resource.h>  // Required for: rusage
#include <sys/wait.h>      // Required for: wait4()
#include <unistd.h>        // Required for: fork(), execve()

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "figure_table.h"
#include "registrations.h"
#include "tour.h"

namespace bench {
namespace {

struct ChildUsage {
  int exitCode = -1;
  double cpuSeconds = 0.0;  // User and system time together.
  long peakKib = 0;         // The largest resident set of the demo itself, in KiB.
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// VmHWM of a live process: the peak resident set of its address space, the one exec made.
long PeakOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

// Runs dromb-demo in its own directory, where the driver file lies, with its output discarded.
//
// wait4's ru_maxrss would not do for the peak: a forked child starts with the forking process's
// resident set, and that high-water mark survives exec, so it would report the benchmark's own
// size. The child is traced instead, and stopped as it exits to read its VmHWM. Where tracing is
// not allowed, ru_maxrss is the fallback, said so on standard error.
ChildUsage RunDemo(const std::string& script) {
  const std::filesystem::path binary = DROMB_DEMO_BINARY;
  std::vector<std::string> environment = {"DROMB_VIDEO=headless", "DROMB_SPEED=max", "DROMB_SEED=1",
                                          "DROMB_SCRIPT=" + script};
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string path = binary.string();
  char* argv[] = {path.data(), nullptr};
  const std::string directory = binary.parent_path().string();

  ChildUsage usage;
  const pid_t child = fork();
  if (child < 0) return usage;
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);  // If refused, the child simply runs untraced.
    if (chdir(directory.c_str()) == 0) execve(path.c_str(), argv, envp.data());
    _exit(127);
  }
  int status = 0;
  rusage resources{};
  bool traced = false;
  for (;;) {
    if (wait4(child, &status, 0, &resources) != child) return usage;
    if (!WIFSTOPPED(status)) break;
    const int signal = WSTOPSIG(status);
    if (signal == SIGTRAP && !traced) {  // The stop after exec: ask to stop again at the exit.
      traced = ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT) == 0;
      ptrace(PTRACE_CONT, child, nullptr, nullptr);
    } else if (signal == SIGTRAP && (status >> 16) == PTRACE_EVENT_EXIT) {
      usage.peakKib = PeakOf(child);
      ptrace(PTRACE_CONT, child, nullptr, nullptr);
    } else {
      ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
    }
  }
  usage.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  usage.cpuSeconds = Seconds(resources.ru_utime) + Seconds(resources.ru_stime);
  if (usage.peakKib == 0) {
    static bool warned = false;
    if (!warned) std::cerr << "dromb-bench: cannot trace the child; its peak memory includes the benchmark's own\n";
    warned = true;
    usage.peakKib = resources.ru_maxrss;
  }
  return usage;
}

void TimeDemo(benchmark::State& state, const std::string& script, int expectedExit) {
  long peakKib = 0;
  for (auto _ : state) {
    const ChildUsage usage = RunDemo(script);
    if (usage.exitCode != expectedExit) {
      state.SkipWithError(("dromb-demo ended with code " + std::to_string(usage.exitCode)).c_str());
      break;
    }
    state.SetIterationTime(usage.cpuSeconds);
    peakKib = std::max(peakKib, usage.peakKib);
  }
  state.counters["peak_rss_kib"] = static_cast<double>(peakKib);
}

}  // namespace

void RegisterTourBenchmarks() {
  RegisterManual("binary/tour", 1, [](benchmark::State& state) { TimeDemo(state, TourScript, 0); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(8);
  RegisterManual("binary/first_menu", 1, [](benchmark::State& state) { TimeDemo(state, "", 2); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(8);
  AddFigure({"Tour of every effect, dromb-demo CPU", "binary/tour", "", {Target::Kind::AtMost, 30e6}});
  AddFigure({"Start to the first menu, dromb-demo CPU", "binary/first_menu", "", {}});
  AddFigure({"Peak memory (RSS) of the tour, dromb-demo", "binary/tour", "", {}, "peak_rss_kib"});
}

}  // namespace bench
