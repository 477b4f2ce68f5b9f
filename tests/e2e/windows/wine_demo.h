// Runs the Windows build's dromb-demo.exe under Wine, beside the native build's dromb-demo, so
// that a test can hold the one to the other. scripts/windows.sh --test names the Windows build
// (DROMB_WINDOWS_BUILD), Wine (DROMB_WINE) and the run's own Wine prefix (WINEPREFIX).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/demo_directory.h"
#include "support/run_binary.h"

namespace testing_support {

// The exe's command line: Wine, the program, its arguments.
Command WineCommand(const std::vector<std::string>& arguments = {});

// The settings, and what Wine needs: its prefix, quiet, and UTF-8 as the encoding that Unix
// names and values are in (Wine hands them to the program as UTF-16).
Environment WineEnvironment(Environment settings);

// Runs the exe in `directory` under Wine.
BinaryRun RunWineDemo(const std::filesystem::path& directory, const Environment& settings,
                      const std::vector<std::string>& arguments = {}, int timeoutSeconds = 60);

// Ends the prefix's Wine session, its desktop process with it, and waits until it has gone. Wine
// binds its one desktop process to the X display of the program that started it, and a run
// without a display starts one that can never show a window: a window test starts afresh.
void EndWineSession();

// Windows' console writes "\n" as "\r\n": the native output as the exe prints it.
std::string WithCrLf(const std::string& text);

// A directory with the driver file for the exe, and a second one for the native demo.
class WineDemoTest : public DemoDirectoryTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  BinaryRun RunNative(const Environment& settings, const std::vector<std::string>& arguments = {});

  std::filesystem::path native_;  // Where the native demo runs.
};

}  // namespace testing_support
