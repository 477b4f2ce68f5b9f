// Where keys, the break request, quit and the platform's own keys arrive from a front end.
#pragma once

#include "platform/display/display.h"
#include "platform/keyboard/key_buffer.h"

namespace platform {

class Pacer;
class ScreenRecorder;

// Keystrokes and the break request go to the keyboard buffer; a quit request is kept for the
// platform to act on at its next check; speed and pause go to the pacer, screenshots to the recorder.
class InputDelivery final : public InputSink {
 public:
  InputDelivery(Pacer& pacer, ScreenRecorder& recorder) : pacer_(pacer), recorder_(recorder) {}

  KeyBuffer& Keys() { return keys_; }
  bool QuitRequested() const { return quitRequested_; }  // The window closed or a signal came.

  void DeliverKey(Keystroke key) override { keys_.Push(key); }
  void DeliverBreak() override { keys_.RequestBreak(); }
  void DeliverQuit() override { quitRequested_ = true; }
  void DeliverCommand(PlatformCommand command) override;

 private:
  Pacer& pacer_;
  ScreenRecorder& recorder_;
  KeyBuffer keys_;
  bool quitRequested_ = false;
};

}  // namespace platform
