// Where keys, the break request, quit and the platform's own keys arrive from a front end.
#pragma once

#include "platform/display/front_end.h"
#include "platform/keyboard/key_action.h"
#include "platform/keyboard/key_buffer.h"

namespace platform {

// Carries out the platform's own keys: speed, pause, screenshots.
class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  virtual void CarryOut(PlatformCommand command) = 0;
};

// Keystrokes and the break request go to the keyboard buffer; a quit request is kept for the
// platform to act on at its next check; the platform's own keys go to the command target.
class InputDelivery final : public InputSink {
 public:
  explicit InputDelivery(CommandTarget& commands) : commands_(commands) {}

  KeyBuffer& Keys() { return keys_; }
  bool QuitRequested() const { return quitRequested_; }  // The window closed or a signal came.

  void DeliverKey(Keystroke key) override { keys_.Push(key); }
  void DeliverBreak() override { keys_.RequestBreak(); }
  void DeliverQuit() override { quitRequested_ = true; }
  void DeliverCommand(PlatformCommand command) override { commands_.CarryOut(command); }

 private:
  CommandTarget& commands_;
  KeyBuffer keys_;
  bool quitRequested_ = false;
};

}  // namespace platform
