// SIGINT, SIGTERM and SIGHUP as a request to end the program, seen by the front end's event wait.
#pragma once

namespace platform {

class QuitSignals {
 public:
  QuitSignals();   // Installs the handlers.
  ~QuitSignals();  // Puts the previous handlers back.
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  static bool Pending();      // A signal has arrived since the handlers were installed.
  static int WakeDescriptor();  // Becomes readable when a signal arrives; for poll().
};

}  // namespace platform
