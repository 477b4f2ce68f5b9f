// termios raw mode with reads that never block (VMIN 0), so poll() alone decides when to sleep.
// The saved state is kept at file scope so that the guards can reach it: at process exit, at
// std::terminate, and on a crash signal, the terminal is restored before the process ends.
#include "platform/display/terminal/terminal_session.h"

#include <fcntl.h>  // Required for: fcntl(), O_NONBLOCK
#include <poll.h>  // Required for: poll()
#include <sys/ioctl.h>  // Required for: ioctl(), TIOCGWINSZ
#include <sys/stat.h>  // Required for: fstat()
#include <termios.h>  // Required for: tcgetattr(), tcsetattr(), cfmakeraw(), tcflush()
#include <time.h>  // Required for: clock_gettime()
#include <unistd.h>  // Required for: write(), isatty()

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>

#include "platform/display/crash_signals.h"

namespace platform {
namespace {

// Title saved, alternate screen on, cursor hidden, line wrap off (a full-width row must not
// scroll), cleared.
constexpr std::string_view EnterSequence = "\x1b[22;0t\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J";
// Any image or sequence cut short ended (ST), attributes reset, the screen cleared (where the
// alternate screen is ignored, as GNU screen may, the picture is then gone and the prompt starts at
// the top), wrap on, cursor shown, main screen and title back.
constexpr std::string_view LeaveSequence = "\x1b\\\x1b[0m\x1b[2J\x1b[H\x1b[?7h\x1b[?25h\x1b[?1049l\x1b[23;0t";

// A terminal that takes nothing for this long has stalled (a link that stopped, a terminal that
// stopped reading): nothing on the way out may wait on it, so Ctrl+C still ends the program.
constexpr long StallNanos = 250'000'000;

volatile std::sig_atomic_t active = 0;
volatile std::sig_atomic_t stalled = 0;  // The last wait for the terminal ran out: do not wait again.
termios savedMode{};
int savedOutputFlags = 0;
bool guardsInstalled = false;
std::terminate_handler previousTerminate = nullptr;

// Has the terminal room for a line, or does it make some within the stall time? Not waited for
// once the terminal is known to have stalled.
bool RoomSoon() {
  pollfd out{STDOUT_FILENO, POLLOUT, 0};
  return poll(&out, 1, stalled ? 0 : static_cast<int>(StallNanos / 1'000'000)) > 0 && (out.revents & POLLOUT);
}

// Only async-signal-safe calls: it also runs from the crash handler.
void Restore() {
  if (!active) return;
  active = 0;
  if (!WriteToTerminal(LeaveSequence) || !RoomSoon()) {
    // A stalled terminal: the picture it has not read yet is dropped, so that the way back, which
    // begins by ending any image cut short, waits in its place for the terminal to read again,
    // and the program's last words (^C, a message) find room after it instead of waiting.
    tcflush(STDOUT_FILENO, TCOFLUSH);
    stalled = 0;
    WriteToTerminal(LeaveSequence);
  }
  if (savedOutputFlags >= 0) fcntl(STDOUT_FILENO, F_SETFL, savedOutputFlags);
  // At once: TCSAFLUSH would first wait for the terminal to read all that was written. Keys typed
  // but not read are dropped rather than left for the shell.
  tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
  tcflush(STDIN_FILENO, TCIFLUSH);
}

long long MonotonicNanos() {  // clock_gettime is async-signal-safe, as Restore needs.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void RestoreThenTerminate() {
  Restore();
  if (previousTerminate) previousTerminate();
  std::abort();
}

void InstallGuards() {
  if (guardsInstalled) return;
  guardsInstalled = true;
  std::atexit(Restore);
  previousTerminate = std::set_terminate(RestoreThenTerminate);
  RunOnCrash(Restore);
}

}  // namespace

bool WriteToTerminal(std::string_view bytes) {
  long long giveUpAt = MonotonicNanos() + StallNanos;
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      stalled = 0;
      giveUpAt = MonotonicNanos() + StallNanos;  // A slow terminal that takes something is waited for.
    } else if (written < 0 && errno == EAGAIN) {
      if (stalled || MonotonicNanos() >= giveUpAt) {
        stalled = 1;
        return false;
      }
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      poll(&out, 1, 50);
    } else if (!(written < 0 && errno == EINTR)) {
      return false;  // The terminal went away; nothing more can be shown.
    }
  }
  return true;
}

std::size_t WriteSome(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
    } else if (!(written < 0 && errno == EINTR)) {
      break;  // Full for now (EAGAIN), or gone: the caller tries again when it can be written.
    }
  }
  return done;
}

bool TerminalSession::Enter(std::string& reason) {
  if (active) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    reason = "the terminal front end needs standard input and output to be a terminal ('ssh -t' gives one over SSH)";
    return false;
  }
  if (tcgetattr(STDIN_FILENO, &savedMode) != 0) {
    reason = "cannot read the terminal's mode";
    return false;
  }
  termios raw = savedMode;
  cfmakeraw(&raw);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
    reason = "cannot put the terminal into raw mode";
    return false;
  }
  // Writes that never block let a slow terminal make frames be skipped instead of queued.
  savedOutputFlags = fcntl(STDOUT_FILENO, F_GETFL);
  if (savedOutputFlags >= 0) fcntl(STDOUT_FILENO, F_SETFL, savedOutputFlags | O_NONBLOCK);
  active = 1;
  InstallGuards();
  WriteToTerminal(EnterSequence);
  return true;
}

void TerminalSession::Leave() { Restore(); }

bool TerminalSession::StandardErrorIsTheTerminal() {
  struct stat output {}, error {};
  return isatty(STDERR_FILENO) && fstat(STDOUT_FILENO, &output) == 0 && fstat(STDERR_FILENO, &error) == 0 &&
         output.st_rdev == error.st_rdev;
}

TerminalSize TerminalSession::Size() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel};
}

}  // namespace platform
