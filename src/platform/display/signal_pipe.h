// Signals turned into something an event loop can wait on: a flag and a self-pipe.
#pragma once

#include <signal.h>  // Required for: struct sigaction

#include <atomic>
#include <functional>
#include <initializer_list>
#include <thread>
#include <vector>

namespace platform {

// While it lives, the given signals only set its flag and make its descriptor readable; the
// handlers that were there before are saved and put back when it goes. A second object for the
// same signal takes the signal over until it goes; such objects must go in the reverse order.
class SignalPipe {
 public:
  enum class Calls { Interrupted, Restarted };  // What a signal does to a blocking call it interrupts.

  SignalPipe(std::initializer_list<int> signals, Calls calls) : SignalPipe(std::vector<int>(signals), calls) {}
  // A signal that came while an earlier object held it stays pending for this one.
  SignalPipe(const std::vector<int>& signals, Calls calls);
  ~SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  bool Pending() const;           // One of the signals has come since the last Take.
  bool Take();                    // Was one pending? Clears the flag and empties the pipe.
  // Has `number` come since the first object to hold it was made, and not been taken? For code
  // that holds no object of its own; it stays readable after the objects have gone.
  static bool Arrived(int number);
  int WakeDescriptor() const { return readEnd_; }  // Readable once a signal has come; for poll().

  // For an event loop that cannot wait on a descriptor: `onSignal` runs once, on a thread of its
  // own, when the first signal comes. It must be safe to call from that thread.
  void CallOnArrival(std::function<void()> onSignal);

 private:
  void Watch();

  std::vector<int> signals_;
  std::vector<struct sigaction> previous_;
  std::vector<int> previousWriteEnds_;  // Where each signal wrote before this object took it.
  int readEnd_ = -1;
  int writeEnd_ = -1;
  std::thread watcher_;
  std::function<void()> onSignal_;
  std::atomic<bool> stopping_{false};
};

}  // namespace platform
