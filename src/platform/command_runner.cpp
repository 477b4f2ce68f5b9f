// A saved screenshot is named beside the speed, where the user looks for the keys' answers.
#include "platform/command_runner.h"

#include <optional>
#include <string>

#include "platform/clock/pacer.h"
#include "platform/snapshot/screen_recorder.h"

namespace platform {

void CommandRunner::CarryOut(PlatformCommand command) {
  switch (command) {
    case PlatformCommand::Screenshot:
      if (const std::optional<std::string> name = recorder_.TakeScreenshot()) pacer_.ShowSpeed(", saved " + *name);
      break;
    case PlatformCommand::SlowDown: pacer_.SlowDown(); break;
    case PlatformCommand::SpeedUp: pacer_.SpeedUp(); break;
    case PlatformCommand::TogglePause: pacer_.TogglePause(); break;
  }
}

}  // namespace platform
