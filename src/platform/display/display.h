// The front-end contract: show frames, deliver input, wait. Every front end implements it.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/keyboard/keystroke.h"
#include "platform/raster/palette.h"
#include "platform/raster/surface.h"

namespace platform {

using WallClock = std::chrono::steady_clock;

// Keys the platform keeps for itself, whatever the front end.
enum class PlatformCommand {
  Screenshot,   // Write the screen as an indexed PNG.
  SlowDown,     // One step down the speed ladder.
  SpeedUp,      // One step up.
  TogglePause,  // Stop or restart the whole program, the virtual clock included.
};

// Where a front end delivers the input it has translated into PC terms.
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void DeliverKey(Keystroke key) = 0;  // A keystroke for the keyboard buffer.
  virtual void DeliverBreak() = 0;             // Ctrl-Break: acted on at the next key read.
  virtual void DeliverQuit() = 0;              // The window closed or a signal came: end now.
  virtual void DeliverCommand(PlatformCommand command) = 0;
};

class Display {
 public:
  virtual ~Display() = default;

  virtual std::string_view Name() const = 0;  // As BGI_VIDEO names it.

  // Called by InitGraph. Returns false, with a one-line reason, when no screen can be opened.
  virtual bool Open(std::string& reason) = 0;
  virtual void Close() = 0;  // Called by CloseGraph and on every way out; safe to call twice.

  // Real-time front ends hold virtual time to the wall clock; headless runs as fast as it can.
  virtual bool RealTime() const = 0;

  // What the platform wants the user to see beside the picture ("speed 2x", "paused").
  virtual void ShowStatus(std::string_view) {}

  virtual void Present(const Surface& screen, const Palette& palette) = 0;  // Show a finished frame.
  virtual void Poll(InputSink& sink) = 0;  // Deliver pending input without blocking.
  // Block until input has been delivered or the wall clock reaches the deadline.
  virtual void WaitUntil(InputSink& sink, WallClock::time_point deadline) = 0;
  // The same wait while the program reads a key and none is waiting: it has nothing else to do.
  virtual void WaitForKey(InputSink& sink, WallClock::time_point deadline) { WaitUntil(sink, deadline); }
};

}  // namespace platform
