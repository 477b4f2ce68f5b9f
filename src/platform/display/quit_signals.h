// SIGINT, SIGTERM and SIGHUP as a request to end the program, seen by the front end's event wait.
#pragma once

#include "platform/display/signal_pipe.h"

namespace platform {

class QuitSignals final : public SignalPipe {
 public:
  // A quit interrupts a blocking call, so that nothing holds the way out.
  QuitSignals() : SignalPipe({SIGINT, SIGTERM, SIGHUP}, Calls::Interrupted) {}
};

}  // namespace platform
