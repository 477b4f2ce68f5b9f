// A self-pipe: the handler only sets a flag and writes one byte, both async-signal-safe.
#include "platform/display/quit_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <csignal>

namespace platform {
namespace {

// SIGINT, SIGTERM and SIGHUP are caught while a QuitSignals object lives: each sets a flag for
// Pending and makes the descriptor from WakeDescriptor readable. Flag, pipe and saved handlers are
// shared by the whole process. The destructor puts the handlers back but leaves the pipe open, and
// the next object reuses it.
constexpr std::array<int, 3> Signals = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t pending = 0;
int pipeEnds[2] = {-1, -1};
std::array<struct sigaction, Signals.size()> previous;

void OnSignal(int) {
  pending = 1;
  if (pipeEnds[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
  }
}

}  // namespace

QuitSignals::QuitSignals() {
  pending = 0;
  if (pipeEnds[0] < 0 && pipe(pipeEnds) == 0) {
    for (int end : pipeEnds) {
      // Without O_NONBLOCK a full pipe would block the write inside the handler.
      fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
      fcntl(end, F_SETFD, FD_CLOEXEC);
    }
  }
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < Signals.size(); ++i) sigaction(Signals[i], &action, &previous[i]);
}

QuitSignals::~QuitSignals() {
  for (std::size_t i = 0; i < Signals.size(); ++i) sigaction(Signals[i], &previous[i], nullptr);
}

bool QuitSignals::Pending() { return pending != 0; }

int QuitSignals::WakeDescriptor() { return pipeEnds[0]; }

}  // namespace platform
