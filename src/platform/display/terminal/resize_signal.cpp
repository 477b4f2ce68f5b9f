// A self-pipe: the handler only sets a flag and writes one byte, both async-signal-safe.
#include "platform/display/terminal/resize_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>

namespace platform {
namespace {

volatile std::sig_atomic_t resized = 0;
int pipeEnds[2] = {-1, -1};
struct sigaction previous {};

void OnResize(int) {
  resized = 1;
  if (pipeEnds[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
  }
}

}  // namespace

ResizeSignal::ResizeSignal() {
  resized = 0;
  if (pipeEnds[0] < 0 && pipe(pipeEnds) == 0) {
    for (int end : pipeEnds) {
      fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
      fcntl(end, F_SETFD, FD_CLOEXEC);
    }
  }
  struct sigaction action {};
  action.sa_handler = OnResize;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGWINCH, &action, &previous);
}

ResizeSignal::~ResizeSignal() { sigaction(SIGWINCH, &previous, nullptr); }

bool ResizeSignal::Take() {
  // Drained first, so that a byte left by a signal arriving now is drained by the next call.
  char drain[64];
  while (pipeEnds[0] >= 0 && read(pipeEnds[0], drain, sizeof drain) > 0) {
  }
  if (!resized) return false;
  resized = 0;
  return true;
}

int ResizeSignal::WakeDescriptor() { return pipeEnds[0]; }

}  // namespace platform
