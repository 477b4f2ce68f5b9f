// What a key press amounts to once the PC keyboard has read it: PC codes, or a platform action.
#pragma once

#include "platform/keyboard/keystroke.h"

namespace platform {

// Keys the platform keeps for itself, whatever the front end.
enum class PlatformCommand {
  Screenshot,   // Write the screen as an indexed PNG.
  SlowDown,     // One step down the speed ladder.
  SpeedUp,      // One step up.
  TogglePause,  // Stop or restart the whole program, the virtual clock included.
};

struct KeyAction {
  enum class Kind {
    Text,              // Nothing here: the character comes through the front end's text.
    Key,               // A keystroke for the program.
    Break,             // The break request.
    Command,           // A platform command.
    ToggleFullscreen,  // The front end's own business.
    Ignored,           // A modifier on its own, or a combination a PC keyboard does not give.
  };
  Kind kind = Kind::Text;
  Keystroke key;
  PlatformCommand command = PlatformCommand::Screenshot;

  static constexpr KeyAction Of(Kind kind) { return {kind, {}}; }
  static constexpr KeyAction Pressed(Keystroke key) { return {Kind::Key, key}; }
  static constexpr KeyAction Ordered(PlatformCommand command) { return {Kind::Command, {}, command}; }
  friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

}  // namespace platform
