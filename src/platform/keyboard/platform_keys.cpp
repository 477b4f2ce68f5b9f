// Each platform key takes exactly one of Ctrl and Alt, so that Ctrl+Alt combinations, which the
// desktop often keeps for itself, never trigger one by accident.
#include "platform/keyboard/platform_keys.h"

namespace platform {

std::optional<KeyAction> PlatformKey(KeyName key, bool ctrl, bool alt) {
  using Kind = KeyAction::Kind;
  if (alt && !ctrl) {
    if (key == KeyName::Enter || key == KeyName::KeypadEnter) return KeyAction::Of(Kind::ToggleFullscreen);
    if (key == KeyName::Pause) return KeyAction::Ordered(PlatformCommand::TogglePause);
  }
  if (ctrl && !alt) {
    if (key == KeyName::F5) return KeyAction::Ordered(PlatformCommand::Screenshot);
    if (key == KeyName::F11) return KeyAction::Ordered(PlatformCommand::SlowDown);
    if (key == KeyName::F12) return KeyAction::Ordered(PlatformCommand::SpeedUp);
    if (key == KeyName::Pause || key == KeyName::ScrollLock || key == KeyName::C) return KeyAction::Of(Kind::Break);
  }
  return std::nullopt;
}

}  // namespace platform
