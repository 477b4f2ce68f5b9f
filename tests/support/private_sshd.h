// A private sshd on loopback for tests of the demo over a real SSH link: its own configuration,
// host key and user key in a directory of its own, an unprivileged port, started and stopped by
// the test. It logs in the user running the test, by key only.
#pragma once

#include <sys/types.h>  // Required for: pid_t

#include <filesystem>
#include <memory>
#include <string>

namespace testing_support {

class PrivateSshd {
 public:
  // Null, with why, when sshd or ssh-keygen is missing or the server does not come up.
  static std::unique_ptr<PrivateSshd> Start(const std::filesystem::path& directory, std::string& why);
  ~PrivateSshd();
  PrivateSshd(const PrivateSshd&) = delete;
  PrivateSshd& operator=(const PrivateSshd&) = delete;

  int Port() const { return port_; }
  // The ssh command line that runs `remoteCommand` on this server through `port` (the server's
  // own or a relay's in front of it), with a terminal (-t -t) and no questions asked, as on
  // another machine (AsOnAnotherMachine).
  std::string Client(int port, const std::string& remoteCommand) const;

 private:
  PrivateSshd() = default;

  std::filesystem::path directory_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// `command` as it would run on another machine, where it can be (with the right to make a mount
// namespace, as root): with a /dev/shm of its own and no runtime directory, so that a terminal on
// this machine cannot read the files it makes there, as over a real link.
std::string AsOnAnotherMachine(const std::string& command);

// `text` in single quotes for sh.
std::string ShellQuote(const std::string& text);

}  // namespace testing_support
