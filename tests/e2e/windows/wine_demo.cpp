// The paths come from the environment that scripts/windows.sh sets; a run without them fails
// at once, saying so, rather than passing without testing anything.
#include "e2e/windows/wine_demo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace testing_support {
namespace {

std::string Required(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) {
    ADD_FAILURE() << name << " is not set: run these tests through scripts/windows.sh --test";
    return {};
  }
  return value;
}

}  // namespace

Command WineCommand(const std::vector<std::string>& arguments) {
  const char* wine = std::getenv("DROMB_WINE");
  Command command;
  command.program = wine && *wine ? wine : "/usr/lib/wine/wine64";
  command.arguments.push_back((std::filesystem::path(Required("DROMB_WINDOWS_BUILD")) / "dromb-demo.exe").string());
  command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
  return command;
}

Environment WineEnvironment(Environment settings) {
  settings["WINEPREFIX"] = Required("WINEPREFIX");
  settings["WINEDEBUG"] = "-all";
  settings["WINEDLLOVERRIDES"] = "mscoree,mshtml=";  // Nothing offers to download itself.
  settings["LANG"] = "C.UTF-8";
  if (const char* home = std::getenv("HOME")) settings["HOME"] = home;
  // Where the run's wineserver keeps its socket: a program started without it would start
  // a server of its own.
  if (const char* temporary = std::getenv("TMPDIR")) settings["TMPDIR"] = temporary;
  return settings;
}

BinaryRun RunWineDemo(const std::filesystem::path& directory, const Environment& settings,
                      const std::vector<std::string>& arguments, int timeoutSeconds) {
  return RunCommand(WineCommand(arguments), directory, WineEnvironment(settings), timeoutSeconds);
}

void EndWineSession() {
  const std::filesystem::path wine = WineCommand().program;
  const std::string server = (wine.parent_path() / "wineserver64").string();
  const std::string prefix = "WINEPREFIX='" + Required("WINEPREFIX") + "' ";
  EXPECT_EQ(std::system((prefix + server + " -k >/dev/null 2>&1; " + prefix + server + " -w").c_str()), 0);
}

std::string WithCrLf(const std::string& text) {
  std::string converted;
  for (const char c : text) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}

void WineDemoTest::SetUp() {
  DemoDirectoryTest::SetUp();
  native_ = directory_ / "native";
  std::filesystem::create_directory(native_);
  std::filesystem::copy_file(DROMB_DRIVER_FILE, native_ / "SVGA256.BGI");
}

void WineDemoTest::TearDown() { DemoDirectoryTest::TearDown(); }

BinaryRun WineDemoTest::RunNative(const Environment& settings, const std::vector<std::string>& arguments) {
  return RunCommand({arguments, {}}, native_, settings);
}

}  // namespace testing_support
