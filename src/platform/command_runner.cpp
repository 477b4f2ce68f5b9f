// A saved screenshot is named beside the speed, where the user looks for the keys' answers, and so
// is the reason one could not be saved.
#include "platform/command_runner.h"

#include <optional>
#include <string>

#include "platform/clock/pacer.h"
#include "platform/snapshot/screen_recorder.h"

namespace platform {

void CommandRunner::CarryOut(PlatformCommand command) {
  switch (command) {
    case PlatformCommand::Screenshot: {
      std::string failure;
      const std::optional<std::string> name = recorder_.TakeScreenshot(failure);
      pacer_.ShowSpeed(name ? ", saved " + *name : ", " + failure);
      break;
    }
    case PlatformCommand::SlowDown: pacer_.SlowDown(); break;
    case PlatformCommand::SpeedUp: pacer_.SpeedUp(); break;
    case PlatformCommand::TogglePause: pacer_.TogglePause(); break;
  }
}

}  // namespace platform
