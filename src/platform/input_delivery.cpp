// The platform's own keys, handed to the part that serves them.
#include "platform/input_delivery.h"

#include <optional>
#include <string>

#include "platform/clock/pacer.h"
#include "platform/snapshot/screen_recorder.h"

namespace platform {

void InputDelivery::DeliverCommand(PlatformCommand command) {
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
