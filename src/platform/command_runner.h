// The platform's own keys carried out by the parts that serve them.
#pragma once

#include "platform/input_delivery.h"

namespace platform {

class Pacer;
class ScreenRecorder;

// Speed and pause go to the pacer, screenshots to the recorder; the pacer shows what came of them.
class CommandRunner final : public CommandTarget {
 public:
  CommandRunner(Pacer& pacer, ScreenRecorder& recorder) : pacer_(pacer), recorder_(recorder) {}
  void CarryOut(PlatformCommand command) override;

 private:
  Pacer& pacer_;
  ScreenRecorder& recorder_;
};

}  // namespace platform
