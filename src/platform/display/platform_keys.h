// The keystrokes the platform keeps for itself on front ends that see PC keystrokes, not keys.
#pragma once

#include <optional>

#include "platform/display/display.h"
#include "platform/keyboard/keystroke.h"

namespace platform {

// Ctrl+F5 takes a screenshot, Ctrl+F11 and Ctrl+F12 slow down and speed up.
constexpr std::optional<PlatformCommand> PlatformCommandFor(Keystroke key) {
  if (!key.extended) return std::nullopt;
  if (key.scan == scan::CtrlF1 + 4) return PlatformCommand::Screenshot;
  if (key.scan == scan::CtrlF11) return PlatformCommand::SlowDown;
  if (key.scan == scan::CtrlF12) return PlatformCommand::SpeedUp;
  return std::nullopt;
}

}  // namespace platform
