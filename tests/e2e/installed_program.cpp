// Shell commands and the one scripted run that the install and package tests compare.
#include "e2e/installed_program.h"

#include <sys/wait.h>  // Required for: WIFEXITED(), WEXITSTATUS()

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/test_platform.h"

namespace testing_support {
namespace {

// Runs the menu script with one shared environment, so that an installed launcher and the build's
// own binary get the same seed and keys and their pictures can be compared. The script's snapshot
// path is relative, so both runs create `pictures` first. One leaves its picture in the user's
// directory, the other returns the bytes and removes its directory.
const Environment MenuRun = {{"DROMB_VIDEO", "headless"}, {"DROMB_SEED", "1"},
                             {"DROMB_SCRIPT", "wait shot:pictures/menu.png q wait q"}};

}  // namespace

// The parentheses make the redirection cover a whole list such as `a && b`, not just `b`. The
// log's path may hold spaces but no single quote. A shell ended by a signal gives -1.
int RunShell(const std::string& command, const std::filesystem::path& log) {
  const std::string line = "(" + command + ") >'" + log.string() + "' 2>&1";
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as "", just like an empty one.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

BinaryRun PlayMenuThrough(const std::filesystem::path& launcher, const std::filesystem::path& userDirectory) {
  std::filesystem::create_directories(userDirectory / "pictures");
  return RunCommand({{}, launcher}, userDirectory, MenuRun);
}

// Empty when the run fails or writes no picture, so check for that before comparing. The bytes are
// read before the directory goes.
std::string BuildsOwnMenuSnapshot() {
  const std::filesystem::path directory = MakeTempDirectory();
  std::filesystem::copy_file(DROMB_DRIVER_FILE, directory / "SVGA256.BGI");
  std::filesystem::create_directory(directory / "pictures");
  const BinaryRun run = RunDemo(directory, MenuRun);
  std::string snapshot = run.exitCode == 0 ? ReadText(directory / "pictures/menu.png") : "";
  std::filesystem::remove_all(directory);
  return snapshot;
}

}  // namespace testing_support
