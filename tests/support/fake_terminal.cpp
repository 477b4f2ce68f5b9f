// posix_openpt, a child in a session of its own with the pty's far end as its controlling
// terminal, and the near end read without blocking.
#include "support/fake_terminal.h"

#include <fcntl.h>  // Required for: open(), fcntl()
#include <poll.h>  // Required for: poll()
#include <signal.h>  // Required for: signal(), kill()
#include <stdlib.h>  // Required for: posix_openpt(), grantpt(), unlockpt(), ptsname()
#include <sys/ioctl.h>  // Required for: ioctl(), TIOCSWINSZ, TIOCSCTTY
#include <sys/prctl.h>  // Required for: prctl()
#include <unistd.h>  // Required for: fork(), setsid(), dup2(), execve()

#include <chrono>
#include <vector>

namespace testing_support {
namespace {

winsize ToWinsize(const TerminalGeometry& geometry) {
  return {geometry.rows, geometry.columns, geometry.width, geometry.height};
}

}  // namespace

FakeTerminal::FakeTerminal(const std::filesystem::path& directory, const Environment& environment,
                           TerminalGeometry geometry, void (*prepare)()) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
  const std::string farEnd = ptsname(master_);
  const winsize size = ToWinsize(geometry);
  ioctl(master_, TIOCSWINSZ, &size);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);

  std::vector<std::string> argvText{"dromb-demo"};
  const std::vector<char*> argv = ExecPointers(argvText);
  std::vector<std::string> envText = ChildEnvironment(environment);
  const std::vector<char*> envp = ExecPointers(envText);

  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // As a shell starts it: default dispositions, whatever the test runner set.
    for (const int number : {SIGPIPE, SIGXFSZ, SIGINT, SIGTERM, SIGHUP}) signal(number, SIG_DFL);
    if (setsid() < 0) _exit(127);
    const int terminal = open(farEnd.c_str(), O_RDWR);  // Becomes the controlling terminal.
    if (terminal < 0 || chdir(directory.c_str()) != 0) _exit(127);
    ioctl(terminal, TIOCSCTTY, 0);
    dup2(terminal, 0);
    dup2(terminal, 1);
    dup2(terminal, 2);
    close_range(3, ~0U, 0);
    if (prepare) prepare();
    execve(DROMB_DEMO_BINARY, argv.data(), envp.data());
    _exit(127);
  }
}

FakeTerminal::~FakeTerminal() {
  if (pid_ > 0) Wait(0);
  if (master_ >= 0) close(master_);
}

void FakeTerminal::Drain() {
  char buffer[65536];
  for (;;) {
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) return;
    output_.append(buffer, static_cast<std::size_t>(count));
  }
}

bool FakeTerminal::ReadUntil(const std::function<bool(std::string_view)>& condition, double timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  for (;;) {
    Drain();
    if (condition(output_)) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    pollfd watched{master_, POLLIN, 0};
    poll(&watched, 1, 20);
  }
}

void FakeTerminal::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else {
      pollfd watched{master_, POLLOUT, 0};
      poll(&watched, 1, 20);
    }
  }
}

void FakeTerminal::Resize(TerminalGeometry geometry) {
  const winsize size = ToWinsize(geometry);
  ioctl(master_, TIOCSWINSZ, &size);  // The kernel sends SIGWINCH to the terminal's foreground group.
}

BinaryRun FakeTerminal::Wait(double timeoutSeconds, bool reading) {
  BinaryRun run;
  if (pid_ <= 0) return run;
  run.exitCode = WaitForExit(pid_, timeoutSeconds, [&] {
    if (reading) Drain();
  });
  pid_ = -1;
  Drain();
  run.out = output_;
  return run;
}

}  // namespace testing_support
