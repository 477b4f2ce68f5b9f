// fork/exec with standard output and error redirected to files in the run's directory.
#include "support/run_binary.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace testing_support {
namespace {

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
  std::vector<char*> argv;
  for (std::string& argument : argvText) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> envText;
  if (const char* path = std::getenv("PATH")) envText.push_back(std::string("PATH=") + path);
  for (const auto& [name, value] : environment) envText.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& entry : envText) envp.push_back(entry.data());
  envp.push_back(nullptr);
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
  if (pid_ > 0) Wait(0);
}

void DemoProcess::Signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

BinaryRun DemoProcess::Wait(double timeoutSeconds) {
  BinaryRun run;
  if (pid_ <= 0) return run;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  pid_ = -1;
  run.out = ReadWhole(directory_ / ".stdout");
  run.err = ReadWhole(directory_ / ".stderr");
  std::filesystem::remove(directory_ / ".stdout");
  std::filesystem::remove(directory_ / ".stderr");
  return run;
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
