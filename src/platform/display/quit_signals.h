// Every signal that comes from outside to end a program (a user, a pipe, a timer, a resource
// limit), as a request to end it, seen by the front end's event wait and by every wait on an
// output file: the program then ends as on a break, with the screen or terminal put back, the
// trace and the recording finished, and exit code 255. (Crash signals cannot wait for that:
// crash_signals.h puts things back for them before they take their course.)
#pragma once

#if defined(_WIN32)
// Windows has no such signals: its console's control events take their place.
#include "platform/display/quit_signals_windows.h"
#else

#include <vector>

#include "platform/display/signal_pipe.h"

namespace platform {

class QuitSignals final : public SignalPipe {
 public:
  // A quit interrupts a blocking call, so that nothing holds the way out.
  QuitSignals() : SignalPipe(Numbers(), Calls::Interrupted) {}

  // Every signal whose default action ends the process, except the crash signals, SIGKILL and
  // SIGXFSZ (ignored, so that a write past the file-size limit fails like one to a full disk).
  static std::vector<int> Numbers() {
    std::vector<int> numbers = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGPIPE, SIGUSR1,
                                SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO};
#if defined(SIGPWR)
    numbers.push_back(SIGPWR);
#endif
#if defined(SIGSTKFLT)
    numbers.push_back(SIGSTKFLT);
#endif
#if defined(SIGRTMIN)
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) numbers.push_back(number);
#endif
    return numbers;
  }

  // Has one of them come while a QuitSignals held it? For the waits that hold no object.
  static bool Arrived() {
    for (const int number : Numbers()) {
      if (SignalPipe::Arrived(number)) return true;
    }
    return false;
  }
};

}  // namespace platform

#endif
