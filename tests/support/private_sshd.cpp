// Keys made with ssh-keygen, a configuration that trusts nothing but the user key, and sshd run in
// the foreground (-D) as a child of the test, ended with it.
#include "support/private_sshd.h"

#include <pwd.h>         // Required for: getpwuid()
#include <signal.h>      // Required for: kill()
#include <sys/prctl.h>   // Required for: prctl()
#include <sys/stat.h>    // Required for: mkdir(), chmod()
#include <sys/wait.h>    // Required for: waitpid()
#include <unistd.h>      // Required for: fork(), execl(), close()

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "support/loopback.h"

namespace testing_support {
namespace {

constexpr const char* Sshd = "/usr/sbin/sshd";

// A port that was free a moment ago.
int FreePort() {
  int port = 0;
  const int fd = ListenOnLoopback(port);
  // The listener is closed at once so that sshd can bind the port; another process may take it in
  // between, which is why Start tries several ports.
  if (fd >= 0) close(fd);
  return port;
}

bool Accepts(int port) {
  const int fd = ConnectToLoopback(port);
  if (fd >= 0) close(fd);
  return fd >= 0;
}

std::string UserName() {
  const passwd* user = getpwuid(getuid());
  return user ? user->pw_name : "root";
}

}  // namespace

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  // Between single quotes sh takes every character literally except the quote itself, so each
  // quote closes the string, adds an escaped one and opens it again: it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::unique_ptr<PrivateSshd> PrivateSshd::Start(const std::filesystem::path& directory, std::string& why) {
  if (access(Sshd, X_OK) != 0 || std::system("command -v ssh-keygen >/dev/null 2>&1 && command -v ssh >/dev/null 2>&1") != 0) {
    why = "openssh-server and openssh-client are not installed";
    return nullptr;
  }
  // Run as root, sshd wants the directory its unprivileged child is confined to.
  if (geteuid() == 0) mkdir("/run/sshd", 0755);
  std::filesystem::create_directories(directory);
  // The constructor is private, so std::make_unique cannot be used. On the early returns below
  // pid_ is still -1 and the destructor signals nothing.
  std::unique_ptr<PrivateSshd> server(new PrivateSshd());
  server->directory_ = directory;
  const std::string keygen = "ssh-keygen -q -t ed25519 -N '' -f ";
  if (std::system((keygen + ShellQuote((directory / "host").string()) + " </dev/null >/dev/null 2>&1").c_str()) != 0 ||
      std::system((keygen + ShellQuote((directory / "user").string()) + " </dev/null >/dev/null 2>&1").c_str()) != 0) {
    why = "ssh-keygen failed";
    return nullptr;
  }
  std::filesystem::copy_file(directory / "user.pub", directory / "authorized_keys");
  for (int attempt = 0; attempt < 5; ++attempt) {
    server->port_ = FreePort();
    // The stream is a temporary that ends with this statement, so the file is flushed and closed
    // before the fork. StrictModes no keeps sshd from refusing the keys because of the permissions
    // of the directories above them.
    std::ofstream(directory / "sshd_config") << "Port " << server->port_ << "\n"
                                             << "ListenAddress 127.0.0.1\n"
                                             << "HostKey " << (directory / "host").string() << "\n"
                                             << "AuthorizedKeysFile " << (directory / "authorized_keys").string() << "\n"
                                             << "PidFile none\n"
                                             << "UsePAM no\n"
                                             << "StrictModes no\n"
                                             << "PasswordAuthentication no\n"
                                             << "KbdInteractiveAuthentication no\n"
                                             << "PermitRootLogin prohibit-password\n"
                                             << "PrintMotd no\n"
                                             << "PrintLastLog no\n";
    server->pid_ = fork();
    if (server->pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // No server outlives a test that died.
      std::freopen((directory / "sshd.log").c_str(), "w", stderr);
      // With -D the process keeps the pid that fork returned, so kill and waitpid reach the server
      // itself; -e sends its log to the stderr just redirected to sshd.log.
      execl(Sshd, Sshd, "-D", "-e", "-f", (directory / "sshd_config").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Up to 100 looks 50 ms apart give each attempt about 5 seconds.
    for (int wait = 0; wait < 100; ++wait) {
      if (Accepts(server->port_)) return server;
      if (waitpid(server->pid_, nullptr, WNOHANG) == server->pid_) break;  // The port was taken meanwhile.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(server->pid_, SIGTERM);
    waitpid(server->pid_, nullptr, 0);
    server->pid_ = -1;
  }
  why = "sshd did not start (see " + (directory / "sshd.log").string() + ")";
  return nullptr;
}

PrivateSshd::~PrivateSshd() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

std::string PrivateSshd::Client(int port, const std::string& remoteCommand) const {
  // The remote command is quoted once more here because the local shell strips one level before
  // ssh hands the text to the shell at the other end.
  return "ssh -F /dev/null -t -i " + ShellQuote((directory_ / "user").string()) + " -p " + std::to_string(port) +
         " -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o BatchMode=yes -o LogLevel=ERROR " +
         UserName() + "@127.0.0.1 " + ShellQuote(AsOnAnotherMachine(remoteCommand));
}

std::string AsOnAnotherMachine(const std::string& command) {
  // The probe runs once per process and its answer is kept. It does the real mount, so it succeeds
  // only where both the namespace and the mount are permitted.
  static const bool apart =
      std::system("unshare --mount sh -c 'mount -t tmpfs tmpfs /dev/shm' >/dev/null 2>&1") == 0;
  if (!apart) return command;
  // The word after the script becomes $0 of the first sh, so the command arrives as one argument
  // and needs no quoting inside the script.
  return "unshare --mount sh -c " +
         ShellQuote("mount -t tmpfs tmpfs /dev/shm && unset XDG_RUNTIME_DIR && exec sh -c \"$0\"") + " " +
         ShellQuote(command);
}

}  // namespace testing_support
