// SIGWINCH as a flag and a descriptor that poll() can wait on.
#pragma once

namespace platform {

class ResizeSignal {
 public:
  ResizeSignal();   // Installs the handler.
  ~ResizeSignal();  // Puts the previous handler back.
  ResizeSignal(const ResizeSignal&) = delete;
  ResizeSignal& operator=(const ResizeSignal&) = delete;

  static bool Take();           // Has the terminal been resized since the last call?
  static int WakeDescriptor();  // Readable while a resize is untaken; for poll().
};

}  // namespace platform
