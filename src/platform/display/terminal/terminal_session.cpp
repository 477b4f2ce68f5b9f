// termios raw mode with reads that never block (VMIN 0), so poll() alone decides when to sleep.
// The saved state is kept at file scope so that the guards can reach it: at process exit, at
// std::terminate, and on a crash signal, the terminal is restored before the process ends.
#include "platform/display/terminal/terminal_session.h"

#include <fcntl.h>  // Required for: fcntl(), O_NONBLOCK
#include <poll.h>  // Required for: poll()
#include <sys/ioctl.h>  // Required for: ioctl(), TIOCGWINSZ
#include <termios.h>  // Required for: tcgetattr(), tcsetattr(), cfmakeraw()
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

volatile std::sig_atomic_t active = 0;
termios savedMode{};
int savedOutputFlags = 0;
bool guardsInstalled = false;
std::terminate_handler previousTerminate = nullptr;

// Only async-signal-safe calls: it also runs from the crash handler.
void Restore() {
  if (!active) return;
  active = 0;
  WriteToTerminal(LeaveSequence);
  if (savedOutputFlags >= 0) fcntl(STDOUT_FILENO, F_SETFL, savedOutputFlags);
  // Keys typed but not read are dropped rather than left for the shell.
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedMode);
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

void WriteToTerminal(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EAGAIN) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      poll(&out, 1, 100);
    } else if (!(written < 0 && errno == EINTR)) {
      return;  // The terminal went away; nothing more can be shown.
    }
  }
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

TerminalSize TerminalSession::Size() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel};
}

}  // namespace platform
