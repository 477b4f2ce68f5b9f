// One handler for every crash signal runs the cleanups in the order they came, puts back the
// disposition it found and raises the signal again, which is delivered as the handler returns.
#include "platform/display/crash_signals.h"

#include <signal.h>  // Required for: sigaction(), raise()

#include <array>
#include <atomic>
#include <cstddef>

namespace platform {
namespace {

constexpr std::array<int, 7> CrashSignalNumbers = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr std::size_t MaxCleanups = 8;

std::array<std::atomic<CrashCleanup>, MaxCleanups> cleanups{};
std::array<struct sigaction, CrashSignalNumbers.size()> previousActions{};
std::atomic<bool> installed{false};

void OnCrash(int number) {
  for (std::atomic<CrashCleanup>& slot : cleanups) {
    if (const CrashCleanup cleanup = slot.load()) cleanup();
  }
  for (std::size_t i = 0; i < CrashSignalNumbers.size(); ++i) {
    if (CrashSignalNumbers[i] == number) sigaction(number, &previousActions[i], nullptr);
  }
  raise(number);
}

void Install() {
  if (installed.exchange(true)) return;
  struct sigaction action {};
  action.sa_handler = OnCrash;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < CrashSignalNumbers.size(); ++i) {
    sigaction(CrashSignalNumbers[i], &action, &previousActions[i]);
  }
}

}  // namespace

void RunOnCrash(CrashCleanup cleanup) {
  for (std::atomic<CrashCleanup>& slot : cleanups) {
    CrashCleanup expected = nullptr;
    if (slot.load() == cleanup || slot.compare_exchange_strong(expected, cleanup) || expected == cleanup) break;
  }
  Install();
}

}  // namespace platform
