// fork/exec with standard output and error redirected to files in the run's directory.
#include "support/run_binary.h"

#include <fcntl.h>  // Required for: open(), O_RDONLY, O_WRONLY
#include <sys/prctl.h>  // Required for: prctl(), PR_SET_PDEATHSIG
#include <signal.h>  // Required for: kill(), signal(), SIGKILL
#include <sys/wait.h>  // Required for: waitpid(), WEXITSTATUS, WIFEXITED, WTERMSIG
#include <unistd.h>  // Required for: fork(), execve(), _exit(), dup2()

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace testing_support {
namespace {

// Starts a program in a child process, waits for it with a time limit and collects what it wrote.
// The constructor prepares arguments and environment, forks, and redirects the child's output to
// two files in the run's directory. Wait polls for the exit, then reads and deletes those files.
// The process id is the shared state: once Wait has reaped the child it is -1, which turns later
// Signal and Wait calls into no-ops.
std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

DemoProcess::DemoProcess(const std::filesystem::path& directory, const Environment& environment,
                         const Command& command)
    : directory_(directory) {
  const std::string program = command.program.empty() ? std::string(DROMB_DEMO_BINARY) : command.program.string();
  // A program named by its path is started as a shell starts it: argv[0] is that path (Wine's
  // loader finds itself by it).
  std::vector<std::string> argvText{command.program.empty() ? std::string("dromb-demo") : program};
  argvText.insert(argvText.end(), command.arguments.begin(), command.arguments.end());
  const std::vector<char*> argv = ExecPointers(argvText);
  std::vector<std::string> envText = ChildEnvironment(environment);
  const std::vector<char*> envp = ExecPointers(envText);
  const std::filesystem::path outPath = directory / ".stdout";
  const std::filesystem::path errPath = directory / ".stderr";

  pid_ = fork();
  if (pid_ == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || chdir(directory.c_str()) != 0) _exit(127);
    // A test that dies must not leave its demo running, nor holding the test runner's pipes.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    close_range(3, ~0U, 0);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
}

DemoProcess::~DemoProcess() {
  // With a zero timeout Wait still polls at least once, so a finished child is reaped normally and
  // a running one is soon killed.
  if (pid_ > 0) Wait(0);
}

void DemoProcess::Signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

BinaryRun DemoProcess::Wait(double timeoutSeconds) {
  BinaryRun run;
  if (pid_ <= 0) return run;
  run.exitCode = WaitForExit(pid_, timeoutSeconds);
  pid_ = -1;
  run.out = ReadWhole(directory_ / ".stdout");
  run.err = ReadWhole(directory_ / ".stderr");
  std::filesystem::remove(directory_ / ".stdout");
  std::filesystem::remove(directory_ / ".stderr");
  return run;
}

std::vector<std::string> ChildEnvironment(const Environment& environment) {
  std::vector<std::string> texts;
  if (const char* path = std::getenv("PATH")) texts.push_back(std::string("PATH=") + path);
  for (const auto& [name, value] : environment) texts.push_back(name + "=" + value);
  return texts;
}

std::vector<char*> ExecPointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

int WaitForExit(pid_t pid, double timeoutSeconds, const std::function<void()>& meanwhile) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  int status = 0;
  for (;;) {
    if (meanwhile) meanwhile();
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

BinaryRun RunDemo(const std::filesystem::path& directory, const Environment& environment, int timeoutSeconds) {
  return RunCommand({}, directory, environment, timeoutSeconds);
}

BinaryRun RunCommand(const Command& command, const std::filesystem::path& directory, const Environment& environment,
                     int timeoutSeconds) {
  DemoProcess process(directory, environment, command);
  return process.Wait(timeoutSeconds);
}

}  // namespace testing_support
