// Windows' counterparts of the signals that end a program, as a request to end it: Ctrl+C and
// Ctrl+Break typed in the console, and the console closed (or the user logging off, or the
// system shutting down), seen by the front end's event wait. The program then ends as on a
// break, with the window closed, the trace and the recording finished, and exit code 255.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace platform {

class QuitSignals {
 public:
  // While one lives, the console's control events only set its flag. They go back to ending
  // the process at once when the last one goes.
  QuitSignals();
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  bool Pending() const;  // A control event has come since the last Take.
  bool Take();           // Was one pending? Clears the flag.
  static bool Arrived();  // The same, for the waits that hold no object.

  // For an event loop that cannot wait on the event: `onSignal` runs once, on a thread of its
  // own, when the first control event comes. It must be safe to call from that thread.
  void CallOnArrival(std::function<void()> onSignal);

 private:
  void Watch();

  void* stop_ = nullptr;  // An event handle: set when the object goes, to end the watcher.
  std::thread watcher_;
  std::function<void()> onSignal_;
};

}  // namespace platform
