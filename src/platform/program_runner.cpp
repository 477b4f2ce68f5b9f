// The services start before any of the program's code and shut down on every way out.
#include "platform/program_runner.h"

#include <iostream>

#include "platform/runtime_exit.h"
#include "platform/snapshot/output_file.h"

namespace platform {

int RunProgram(ProgramEntryPoint entry, char** environment) {
  PrepareStandardStreams();
  PlatformOptions options;
  try {
    options.settings = ParseSettings(CollectSettingValues(environment));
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
