// Every signal a user or a pipe sends to end a program, as a request to end it, seen by the front
// end's event wait: the program then ends as on a break, with the screen or terminal put back, the
// trace and the recording finished, and exit code 255. (Crash signals cannot wait for that; the
// terminal front end restores the terminal from its own handler for them.)
#pragma once

#if defined(_WIN32)
// Windows has no such signals: its console's control events take their place.
#include "platform/display/quit_signals_windows.h"
#else

#include "platform/display/signal_pipe.h"

namespace platform {

class QuitSignals final : public SignalPipe {
 public:
  // A quit interrupts a blocking call, so that nothing holds the way out.
  QuitSignals()
      : SignalPipe({SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM}, Calls::Interrupted) {}
};

}  // namespace platform

#endif
