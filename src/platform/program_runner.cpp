// The services start before any of the program's code and shut down on every way out.
#include "platform/program_runner.h"

#include <iostream>

#include "platform/command_line.h"
#include "platform/display/quit_signals.h"
#include "platform/files/path_text.h"
#include "platform/files/standard_streams.h"
#include "platform/process_strings.h"
#include "platform/runtime_exit.h"
#include "platform/text/quote_value.h"

namespace platform {
namespace {

// DROMB_WORK_DIR moves the process there, so that every relative path the user gives (shot:,
// DROMB_RECORD, DROMB_TRACE, DROMB_SCRIPT=@FILE, Ctrl+F5's pictures) names a file there, while InitGraph
// keeps looking for the driver file in the directory the process was started in.
void EnterWorkDirectory(const SettingValues& values, PlatformOptions& options) {
  const auto entry = values.find(std::string(WorkDirectorySetting));
  if (entry == values.end() || entry->second.empty()) return;
  std::error_code error;
  const std::filesystem::path startDirectory = std::filesystem::current_path(error);
  if (error) throw SettingError(std::string(WorkDirectorySetting) + ": the current directory is gone: " + error.message());
  std::filesystem::current_path(PathFromUtf8(entry->second), error);
  if (error) {
    throw SettingError(std::string(WorkDirectorySetting) + ": cannot enter " + QuoteValue(entry->second) + ": " +
                       error.message());
  }
  options.currentDirectory = startDirectory;
}

}  // namespace

int RunProgram(ProgramEntryPoint entry, int argc, char** argv) {
  PrepareStandardStreams();
  std::vector<std::string> argumentTexts = ProgramArguments(argc, argv);
  const CommandLineReading arguments =
      ReadCommandLine(static_cast<int>(argumentTexts.size()), TextPointers(argumentTexts).data());
  switch (arguments.answer) {
    case CommandLineAnswer::Help:
      std::cout << HelpText() << std::flush;
      return 0;
    case CommandLineAnswer::Version:
      std::cout << VersionText() << std::flush;
      return 0;
    case CommandLineAnswer::BadArgument:
      std::cerr << "dromb-demo: " << arguments.Complaint() << std::endl;
      return 2;
    case CommandLineAnswer::RunProgram:
      break;
  }
  PlatformOptions options;
  try {
    std::vector<std::string> environment = EnvironmentEntries();
    const SettingValues values = CollectSettingValues(TextPointers(environment).data());
    EnterWorkDirectory(values, options);
    options.settings = ParseSettings(values);
  } catch (const SettingError& error) {
    std::cerr << "dromb-demo: " << error.what() << std::endl;
    return 2;
  }
  return RunProgram(entry, std::move(options));
}

int RunProgram(ProgramEntryPoint entry, PlatformOptions options) {
  std::ostream& errors = options.errors ? *options.errors : std::cerr;
  std::optional<Platform> platform;
  try {
    platform.emplace(std::move(options));
  } catch (const SettingError& error) {
    // A pipe given as a file that still had no reader when the user asked the program to end.
    if (QuitSignals::Arrived()) return 255;
    errors << "dromb-demo: " << error.what() << std::endl;
    return 2;
  }
  ActivePlatformScope active(*platform);
  int code = 0;
  try {
    entry();
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  platform->Shutdown();
  if (code == 0 && platform->RecordingFailed()) code = 2;  // A lost recording is not a success.
  Trace& trace = platform->CallTrace();
  trace.Finish();
  if (const std::optional<std::string> failure = trace.TakeFailure()) errors << "dromb-demo: " << *failure << std::endl;
  if (code == 0 && trace.Failed()) code = 2;  // Nor is a lost trace.
  return code;
}

}  // namespace platform
