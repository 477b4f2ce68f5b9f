// The page's key events named for the PC keyboard: a keydown's code, key and modifiers in; key
// names and modifiers out, and whether the browser must leave the key alone. What the names give
// is the key table's business.
#include "platform/display/web/web_keys.h"

#include <gtest/gtest.h>

namespace {

using platform::KeyAction;
using platform::KeyModifiers;
using platform::KeyName;
using platform::Keystroke;
using platform::PageKeyOutcome;
using platform::PlatformCommand;
using Kind = KeyAction::Kind;
namespace modifier = platform::page_modifier;

constexpr int Shift = modifier::Shift, Ctrl = modifier::Ctrl, Alt = modifier::Alt;
constexpr int AltGraph = modifier::AltGraph, Meta = modifier::Meta;

struct NameCase {
  const char* what;
  const char* code;
  const char* key;
  KeyName expected;
};

TEST(PageKeys, KeyValuesAndCodesNameTheTablesKeys) {
  const NameCase cases[] = {
      // By the key value, as the user's layout makes it.
      {"letter", "KeyA", "a", KeyName::A},
      {"shifted letter", "KeyA", "A", KeyName::A},
      {"letter moved by the layout", "KeyQ", "a", KeyName::A},
      {"digit", "Digit1", "1", KeyName::Digit1},
      {"punctuation", "Minus", "-", KeyName::Minus},
      {"F1 and F12", "F12", "F12", KeyName::F12},
      {"arrow", "ArrowUp", "ArrowUp", KeyName::Up},
      {"Home", "Home", "Home", KeyName::Home},
      {"PageDown", "PageDown", "PageDown", KeyName::PageDown},
      {"Insert and Delete", "Delete", "Delete", KeyName::Delete},
      {"Enter", "Enter", "Enter", KeyName::Enter},
      {"Escape", "Escape", "Escape", KeyName::Escape},
      {"Backspace", "Backspace", "Backspace", KeyName::Backspace},
      {"Tab", "Tab", "Tab", KeyName::Tab},
      {"Pause", "Pause", "Pause", KeyName::Pause},
      {"Ctrl+Pause named Cancel", "Pause", "Cancel", KeyName::Pause},
      {"Cancel with no physical key behind it", "", "Cancel", KeyName::Pause},  // Remote and on-screen keyboards.
      {"Pause by its code alone", "Pause", "Unidentified", KeyName::Pause},
      {"ScrollLock", "ScrollLock", "ScrollLock", KeyName::ScrollLock},
      // The keypad: Enter by its code; with Num Lock off the browser names the cursor key.
      {"keypad Enter", "NumpadEnter", "Enter", KeyName::KeypadEnter},
      {"keypad 8 without Num Lock", "Numpad8", "ArrowUp", KeyName::Up},
      {"keypad period without Num Lock", "NumpadDecimal", "Delete", KeyName::Delete},
      {"keypad digit with Num Lock", "Numpad8", "8", KeyName::Other},
      // No letter or digit in the key value: the physical key stands in.
      {"Alt typing a symbol", "KeyQ", "\xC5\x93", KeyName::Q},  // œ
      {"another script's letter", "KeyA", "\xD1\x84", KeyName::A},  // ф
      {"digit row shifted by the layout", "Digit1", "&", KeyName::Digit1},
      // Nothing the table has rules for.
      {"a modifier alone", "ShiftLeft", "Shift", KeyName::Other},
      {"dead key", "BracketLeft", "Dead", KeyName::Other},
      {"keypad 5 without Num Lock", "Numpad5", "Clear", KeyName::Other},
      {"space", "Space", " ", KeyName::Other},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(platform::KeyNameOfPage(c.code, c.key), c.expected) << c.what;
  }
}

TEST(PageKeys, ModifierBitsAsTheTablesModifiers) {
  const std::pair<int, KeyModifiers> cases[] = {
      {0, {}},
      {Shift, {.shift = true}},
      {Ctrl, {.ctrl = true}},
      {Alt, {.alt = true}},
      {Shift | Ctrl | Alt, {.shift = true, .ctrl = true, .alt = true}},
      {AltGraph, {.altGr = true}},
      // Some systems report AltGr as Ctrl+Alt as well; it is neither.
      {Ctrl | Alt | AltGraph, {.alt = true, .altGr = true}},
  };
  for (const auto& [bits, modifiers] : cases) {
    EXPECT_EQ(platform::KeyModifiersOfPage(bits), modifiers) << "modifier bits " << bits;
  }
}

struct OutcomeCase {
  const char* what;
  const char* code;
  const char* key;
  int modifiers;
  bool repeat;
  PageKeyOutcome expected;
};

PageKeyOutcome Codes(std::initializer_list<std::uint8_t> codes) {
  PageKeyOutcome outcome{.taken = true};
  for (const std::uint8_t code : codes) outcome.deliver.push_back(KeyAction::Pressed(Keystroke::Character(code)));
  return outcome;
}
PageKeyOutcome Delivers(KeyAction action) { return {.taken = true, .deliver = {action}}; }
PageKeyOutcome TakenOnly() { return {.taken = true}; }
PageKeyOutcome NotOurs() { return {}; }

// What the page does with the table's answer: type the key value, act once on a held platform
// key, and leave to the browser what is not ours.
TEST(PageKeys, KeyDownsAreTypedDeliveredOrLeftToTheBrowser) {
  const OutcomeCase cases[] = {
      {"letter", "KeyA", "a", 0, false, Codes({97})},
      {"accented letter", "Digit2", "\xC3\xA9", 0, false, Codes({130})},  // é
      {"AltGr character", "KeyQ", "@", AltGraph, false, Codes({64})},
      {"keypad digit with Num Lock", "Numpad8", "8", 0, false, Codes({56})},
      {"held letter repeats", "KeyA", "a", 0, true, Codes({97})},
      {"character a PC lacks", "KeyE", "\xE2\x82\xAC", AltGraph, false, NotOurs()},  // €
      {"another script's letter", "KeyA", "\xD1\x84", 0, false, NotOurs()},
      {"a key", "F1", "F1", 0, false, Delivers(KeyAction::Pressed(Keystroke::Extended(59)))},
      {"held key repeats", "ArrowUp", "ArrowUp", 0, true, Delivers(KeyAction::Pressed(Keystroke::Extended(72)))},
      {"the break request", "KeyC", "c", Ctrl, false, Delivers(KeyAction::Of(Kind::Break))},
      {"a platform command", "F12", "F12", Ctrl, false, Delivers(KeyAction::Ordered(PlatformCommand::SpeedUp))},
      {"held platform command", "F12", "F12", Ctrl, true, TakenOnly()},
      {"Alt+Enter", "Enter", "Enter", Alt, false, {.taken = true, .toggleFullscreen = true}},
      {"held Alt+Enter", "Enter", "Enter", Alt, true, TakenOnly()},
      {"a combination a PC lacks", "KeyA", "a", Ctrl | Alt, false, NotOurs()},
      {"a modifier alone", "ShiftLeft", "Shift", Shift, false, NotOurs()},
      {"dead key", "BracketLeft", "Dead", 0, false, NotOurs()},
      {"system shortcut", "KeyR", "r", Meta, false, NotOurs()},
      {"Meta with Ctrl", "KeyC", "c", Meta | Ctrl, false, NotOurs()},
  };
  for (const OutcomeCase& c : cases) {
    EXPECT_EQ(platform::TranslatePageKeyDown(c.code, c.key, c.modifiers, c.repeat), c.expected) << c.what;
  }
}

}  // namespace
