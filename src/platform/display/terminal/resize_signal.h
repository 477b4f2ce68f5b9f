// SIGWINCH as a flag and a descriptor that poll() can wait on.
#pragma once

#include "platform/display/signal_pipe.h"

namespace platform {

class ResizeSignal final : public SignalPipe {
 public:
  // A resize is only news: reads and writes to the terminal carry on through it.
  ResizeSignal() : SignalPipe({SIGWINCH}, Calls::Restarted) {}
};

}  // namespace platform
