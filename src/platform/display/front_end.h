// The front-end contract: show frames, deliver input, wait. Every front end implements it.
//
// Adding a front end:
//  1. A directory display/NAME/ with NAME_front_end.cpp holding the class in an unnamed namespace,
//     and NAME_front_end.h declaring only `std::unique_ptr<FrontEnd> MakeNAMEFrontEnd(...)`.
//  2. Its input: NAME_keys.{h,cpp} turning the native key event into a KeyName and KeyModifiers
//     and asking TranslateKey (keyboard/pc_keyboard.h) for the PC codes; typed characters go
//     through TranslateText. No table of PC codes of its own. Hand each KeyAction to
//     DeliverKeyAction below; only fullscreen and held-key repeats are the front end's business.
//  3. Signals (quit, and any of its own) through QuitSignals and SignalPipe, never a handler of
//     its own; Close() puts the terminal or screen back on every way out and is safe twice.
//  4. Frames: draw what Frame::Redrawn() names, read from the frame itself (it stays unchanged
//     until the next Present, so keep no copy and compute no changes of your own); ExpandFrame
//     (frame_pixels.h) for true-colour pixels. Never a backlog: a front end slower than the
//     frames skips some, the newest wins, and it draws the Merge (raster/changed_area.h) of the
//     boxes it skipped. RealTime() true unless it runs as fast as it can, like headless.
//  5. A name for DROMB_VIDEO (settings), a case in front_end_factory.cpp, and a test that its keys
//     give the same codes as the others' (tests/platform/display/front_end_keys_test.cpp).
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/display/frame.h"
#include "platform/keyboard/key_action.h"
#include "platform/keyboard/keystroke.h"

namespace platform {

using WallClock = std::chrono::steady_clock;

// Where a part that decides when (the pacer, the terminal's output) reads the wall clock; tests
// give it a clock they move by hand.
using WallClockReader = WallClock::time_point (*)();

// Where a front end delivers the input it has translated into PC terms.
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void DeliverKey(Keystroke key) = 0;  // A keystroke for the keyboard buffer.
  virtual void DeliverBreak() = 0;             // Ctrl-Break: acted on at the next key read.
  virtual void DeliverQuit() = 0;              // The window closed or a signal came: end now.
  virtual void DeliverCommand(PlatformCommand command) = 0;
};

// Hands a translated key press to the sink: keys, the break request and platform commands. True
// when something was delivered; text, fullscreen and ignored presses deliver nothing.
inline bool DeliverKeyAction(const KeyAction& action, InputSink& sink) {
  switch (action.kind) {
    case KeyAction::Kind::Key: sink.DeliverKey(action.key); return true;
    case KeyAction::Kind::Break: sink.DeliverBreak(); return true;
    case KeyAction::Kind::Command: sink.DeliverCommand(action.command); return true;
    case KeyAction::Kind::Text:
    case KeyAction::Kind::ToggleFullscreen:
    case KeyAction::Kind::Ignored: return false;
  }
  return false;
}

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  virtual std::string_view Name() const = 0;  // As DROMB_VIDEO names it.

  // Called by InitGraph. Returns false, with a one-line reason, when no screen can be opened.
  virtual bool Open(std::string& reason) = 0;
  virtual void Close() = 0;  // Called by CloseGraph and on every way out; safe to call twice.

  // Real-time front ends hold virtual time to the wall clock; headless runs as fast as it can.
  virtual bool RealTime() const = 0;

  // What the platform wants the user to see beside the picture ("speed 2x", "paused").
  virtual void ShowStatus(std::string_view) {}

  // While open: is the picture on the terminal that standard error writes to, so that a message
  // written there now would land on the picture?
  virtual bool ShowsOnStandardError() const { return false; }

  // Show a finished frame. The only caller is the platform's FramePresenter, driven by the pacer:
  // once, whole, when graphics mode opens, then at most once a display period (FramePeriod), and
  // only when the program drew since the frame before; on a front end that is not real-time, only
  // the first. `frame.changed` may be empty: drawn on, but the same picture.
  virtual void Present(const Frame& frame) = 0;
  virtual void Poll(InputSink& sink) = 0;  // Deliver pending input without blocking.
  // Block until input has been delivered or the wall clock reaches the deadline.
  virtual void WaitUntil(InputSink& sink, WallClock::time_point deadline) = 0;
  // The same wait while the program reads a key and none is waiting: it has nothing else to do.
  virtual void WaitForKey(InputSink& sink, WallClock::time_point deadline) { WaitUntil(sink, deadline); }
};

}  // namespace platform
