// Runs the real dromb-demo binary as a user would, with a chosen environment and directory.
#pragma once

#include <sys/types.h>  // Required for: pid_t

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct BinaryRun {
  int exitCode = -1;  // -1 when it did not exit by itself in time (it is then killed).
  std::string out;
  std::string err;
};

using Environment = std::map<std::string, std::string>;

// What to start: the build's dromb-demo unless another program is named, with these arguments.
struct Command {
  std::vector<std::string> arguments;
  std::filesystem::path program;  // Empty: the build's dromb-demo.
};

// A running demo, for tests that talk to it while it runs. Standard output and error go to files
// in its directory; the destructor kills it if it is still running.
class DemoProcess {
 public:
  DemoProcess(const std::filesystem::path& directory, const Environment& environment, const Command& command = {});
  ~DemoProcess();
  DemoProcess(const DemoProcess&) = delete;
  DemoProcess& operator=(const DemoProcess&) = delete;

  pid_t Pid() const { return pid_; }
  void Signal(int signal);
  // Waits for the exit; after the timeout it kills the process. Returns the run's outcome.
  BinaryRun Wait(double timeoutSeconds);

 private:
  std::filesystem::path directory_;
  pid_t pid_ = -1;
};

// Starts the demo in `directory` with exactly `environment` (plus PATH); waits up to `timeoutSeconds`.
BinaryRun RunDemo(const std::filesystem::path& directory, const Environment& environment, int timeoutSeconds = 60);

// For whatever starts the demo: PATH and exactly `environment`, as the NAME=value texts execve
// takes; and the null-terminated pointers to texts, which live as long as the texts do.
std::vector<std::string> ChildEnvironment(const Environment& environment);
std::vector<char*> ExecPointers(std::vector<std::string>& texts);
// Waits for `pid` to end, running `meanwhile` between looks; after the timeout it is killed. The
// exit code (128 + N for signal N), or -1 when it had to be killed.
int WaitForExit(pid_t pid, double timeoutSeconds, const std::function<void()>& meanwhile = {});
BinaryRun RunCommand(const Command& command, const std::filesystem::path& directory, const Environment& environment,
                     int timeoutSeconds = 60);

}  // namespace testing_support
