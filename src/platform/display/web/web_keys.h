// The page's key events in the shared PC keyboard's terms: a keydown's `code` and `key` and its
// modifiers become what the platform receives, and whether the browser should leave the key alone.
#pragma once

#include <string_view>
#include <vector>

#include "platform/keyboard/pc_keyboard.h"

namespace platform {

// The modifier bits the page passes with a key press.
namespace page_modifier {
inline constexpr int Shift = 1;
inline constexpr int Ctrl = 2;
inline constexpr int Alt = 4;
inline constexpr int AltGraph = 8;
inline constexpr int Meta = 16;  // The browser's and the system's own shortcuts: never ours.
}  // namespace page_modifier

struct PageKeyOutcome {
  bool taken = false;             // Ours: the page keeps the browser from acting on it.
  bool toggleFullscreen = false;  // Alt+Enter, which the page itself carries out.
  std::vector<KeyAction> deliver;  // Keys, the break request and commands, in order.

  friend bool operator==(const PageKeyOutcome&, const PageKeyOutcome&) = default;
};

KeyName KeyNameOfPage(std::string_view code, std::string_view key);  // As the user's layout names it.
KeyModifiers KeyModifiersOfPage(int modifierBits);

// A keydown: `code` names the physical key ("KeyA", "Numpad8"), `key` what it means on the
// user's layout ("a", "ArrowUp", "é", "Dead"); `repeat` when the key is held down.
PageKeyOutcome TranslatePageKeyDown(std::string_view code, std::string_view key, int modifierBits, bool repeat);

}  // namespace platform
