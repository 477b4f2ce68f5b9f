// The page's keyboard as a PC's: a keydown's code, key and modifiers in; PC codes, platform
// actions and whether the browser must leave the key alone out.
#include "platform/display/web/page_keys.h"

#include <gtest/gtest.h>

namespace {

using platform::KeyAction;
using platform::Keystroke;
using platform::PageKeyOutcome;
using platform::PlatformCommand;
using Kind = KeyAction::Kind;
namespace modifier = platform::page_modifier;

// One keydown and its whole outcome. The strings are literals, so rows can be copied freely
// without anyone owning the text.
struct PageKeyCase {
  const char* name;
  // The key's place on the board, whatever the layout. It decides when `key` gives no usable
  // letter or digit with Ctrl or Alt: "&" from Digit1 with Alt still gives Alt+1's 120.
  const char* code;
  // What the layout makes of the key: the character in UTF-8, or a name such as "Enter" or "Dead".
  const char* key;
  int modifiers;
  // True for the keydowns a held key goes on sending. A letter types again, while the platform's
  // own keys are taken and deliver nothing more.
  bool repeat;
  PageKeyOutcome expected;
  // GoogleTest finds this by argument-dependent lookup and names the row in its output; without it
  // a failure would show the struct as raw bytes.
  friend void PrintTo(const PageKeyCase& c, std::ostream* out) { *out << c.name; }
};

// A taken key that types characters, one keystroke for each code in the given order. The codes are
// those of the PC's code page, not Unicode: the bytes C3 A9 for é come out as 130.
PageKeyOutcome Codes(std::initializer_list<std::uint8_t> codes) {
  PageKeyOutcome outcome{.taken = true};
  for (const std::uint8_t code : codes) outcome.deliver.push_back({Kind::Key, Keystroke::Character(code)});
  return outcome;
}
// Codes and Extended differ in the kind of keystroke, not just in the number: Codes({9}) is Tab,
// Extended(15) is Shift+Tab, and neither may pass for the other.
PageKeyOutcome Extended(std::uint8_t scan) { return {.taken = true, .deliver = {{Kind::Key, Keystroke::Extended(scan)}}}; }
// The keystroke stays empty, and must, since the outcome is compared as a whole.
PageKeyOutcome Break() { return {.taken = true, .deliver = {{Kind::Break, {}}}}; }
// The command is the action's third member, so an empty keystroke has to hold the second place.
PageKeyOutcome Command(PlatformCommand command) { return {.taken = true, .deliver = {{Kind::Command, {}, command}}}; }
// The browser must not act on the key, yet nothing is delivered. Held Ctrl+F12 needs this: letting
// the repeat go would hand it to the browser, and delivering it would change the speed again and
// again.
PageKeyOutcome TakenOnly() { return {.taken = true}; }
// The default outcome: nothing is delivered and the browser keeps the key.
PageKeyOutcome NotOurs() { return {}; }

// Flags, joined with | in the rows. Ctrl | Alt alone on a letter is left to the browser, but with
// AltGraph added it types the layout's character, such as 64 for "@".
constexpr int Shift = modifier::Shift, Ctrl = modifier::Ctrl, Alt = modifier::Alt;
// Meta outweighs the others: Meta | Ctrl on KeyC goes to the browser, though Ctrl alone there is a
// break.
constexpr int AltGraph = modifier::AltGraph, Meta = modifier::Meta;

// Holds no state, since a translation depends on its four arguments alone; the class exists to
// carry the parameter.
class PageKeys : public ::testing::TestWithParam<PageKeyCase> {};

TEST_P(PageKeys, TranslateAsAPcKeyboard) {
  const PageKeyCase& c = GetParam();
  // Compares everything at once, so a row fails on a wrong code and equally on a key wrongly taken
  // from the browser or a missing fullscreen toggle.
  EXPECT_EQ(platform::TranslatePageKeyDown(c.code, c.key, c.modifiers, c.repeat), c.expected);
}

// With no name generator given, the tests are numbered by their place in the table, so a row put
// in the middle renumbers those after it. Function key codes run on from F1 to F10 within each
// modifier: plain from 59 to 68, Shift from 84, Ctrl up to 103, and Alt+F4 is 104 + 3 = 107. F11
// and F12 lie outside these runs, as 134 for F12 and 139 for Alt+F11 show.
INSTANTIATE_TEST_SUITE_P(
    Table, PageKeys,
    ::testing::Values(
        // Printable keys type their character, as the user's layout makes it.
        PageKeyCase{"letter", "KeyA", "a", 0, false, Codes({97})},
        PageKeyCase{"shifted letter", "KeyA", "A", Shift, false, Codes({65})},
        PageKeyCase{"shifted digit", "Digit1", "!", Shift, false, Codes({33})},
        PageKeyCase{"space", "Space", " ", 0, false, Codes({32})},
        PageKeyCase{"accented letter", "Digit2", "\xC3\xA9", 0, false, Codes({130})},  // é
        PageKeyCase{"AltGr character", "KeyQ", "@", AltGraph, false, Codes({64})},
        PageKeyCase{"AltGr reported as Ctrl+Alt too", "KeyQ", "@", Ctrl | Alt | AltGraph, false, Codes({64})},
        PageKeyCase{"character a PC lacks", "KeyE", "\xE2\x82\xAC", AltGraph, false, NotOurs()},  // €
        PageKeyCase{"another script's letter", "KeyA", "\xD1\x84", 0, false, NotOurs()},        // ф
        PageKeyCase{"keypad digit with Num Lock", "Numpad8", "8", 0, false, Codes({56})},
        PageKeyCase{"held letter repeats", "KeyA", "a", 0, true, Codes({97})},
        // Named keys.
        PageKeyCase{"Enter", "Enter", "Enter", 0, false, Codes({13})},
        PageKeyCase{"keypad Enter", "NumpadEnter", "Enter", 0, false, Codes({13})},
        PageKeyCase{"Ctrl+Enter", "Enter", "Enter", Ctrl, false, Codes({10})},
        PageKeyCase{"Esc", "Escape", "Escape", 0, false, Codes({27})},
        PageKeyCase{"Backspace", "Backspace", "Backspace", 0, false, Codes({8})},
        PageKeyCase{"Tab", "Tab", "Tab", 0, false, Codes({9})},
        PageKeyCase{"Shift+Tab", "Tab", "Tab", Shift, false, Extended(15)},
        // Ctrl and Alt with letters and digits: by the layout's letter, else by the key's place.
        PageKeyCase{"Ctrl+A", "KeyA", "a", Ctrl, false, Codes({1})},
        PageKeyCase{"Ctrl+A where the layout moves A", "KeyQ", "a", Ctrl, false, Codes({1})},
        PageKeyCase{"Ctrl with another script's letter", "KeyA", "\xD1\x84", Ctrl, false, Codes({1})},
        PageKeyCase{"Alt+Q", "KeyQ", "q", Alt, false, Extended(16)},
        PageKeyCase{"Alt+Q typing a symbol", "KeyQ", "\xC5\x93", Alt, false, Extended(16)},  // œ
        PageKeyCase{"Alt+1", "Digit1", "1", Alt, false, Extended(120)},
        PageKeyCase{"Alt+1 where the layout shifts digits", "Digit1", "&", Alt, false, Extended(120)},
        PageKeyCase{"Alt+0", "Digit0", "0", Alt, false, Extended(129)},
        // Function keys with their modifiers.
        PageKeyCase{"F1", "F1", "F1", 0, false, Extended(59)},
        PageKeyCase{"F10", "F10", "F10", 0, false, Extended(68)},
        PageKeyCase{"F12", "F12", "F12", 0, false, Extended(134)},
        PageKeyCase{"Shift+F1", "F1", "F1", Shift, false, Extended(84)},
        PageKeyCase{"Ctrl+F10", "F10", "F10", Ctrl, false, Extended(103)},
        PageKeyCase{"Alt+F4", "F4", "F4", Alt, false, Extended(107)},
        PageKeyCase{"Alt+F11", "F11", "F11", Alt, false, Extended(139)},
        // The cursor block, and the keypad's with Num Lock off.
        PageKeyCase{"Up", "ArrowUp", "ArrowUp", 0, false, Extended(72)},
        PageKeyCase{"Left", "ArrowLeft", "ArrowLeft", 0, false, Extended(75)},
        PageKeyCase{"Home", "Home", "Home", 0, false, Extended(71)},
        PageKeyCase{"PgDn", "PageDown", "PageDown", 0, false, Extended(81)},
        PageKeyCase{"Ins", "Insert", "Insert", 0, false, Extended(82)},
        PageKeyCase{"Del", "Delete", "Delete", 0, false, Extended(83)},
        PageKeyCase{"keypad Up without Num Lock", "Numpad8", "ArrowUp", 0, false, Extended(72)},
        PageKeyCase{"keypad Del without Num Lock", "NumpadDecimal", "Delete", 0, false, Extended(83)},
        PageKeyCase{"Ctrl+Left", "ArrowLeft", "ArrowLeft", Ctrl, false, Extended(115)},
        PageKeyCase{"Alt+Down", "ArrowDown", "ArrowDown", Alt, false, Extended(160)},
        // The break request.
        PageKeyCase{"Ctrl+Pause", "Pause", "Pause", Ctrl, false, Break()},
        PageKeyCase{"Ctrl+Pause named Cancel", "Pause", "Cancel", Ctrl, false, Break()},
        PageKeyCase{"Ctrl+ScrollLock", "ScrollLock", "ScrollLock", Ctrl, false, Break()},
        PageKeyCase{"Ctrl+C", "KeyC", "c", Ctrl, false, Break()},
        // The platform's own keys, which act once however long they are held.
        PageKeyCase{"Alt+Pause", "Pause", "Pause", Alt, false, Command(PlatformCommand::TogglePause)},
        PageKeyCase{"Ctrl+F5", "F5", "F5", Ctrl, false, Command(PlatformCommand::Screenshot)},
        PageKeyCase{"Ctrl+F11", "F11", "F11", Ctrl, false, Command(PlatformCommand::SlowDown)},
        PageKeyCase{"Ctrl+F12", "F12", "F12", Ctrl, false, Command(PlatformCommand::SpeedUp)},
        PageKeyCase{"held Ctrl+F12", "F12", "F12", Ctrl, true, TakenOnly()},
        PageKeyCase{"Alt+Enter", "Enter", "Enter", Alt, false, {.taken = true, .toggleFullscreen = true}},
        PageKeyCase{"held Alt+Enter", "Enter", "Enter", Alt, true, TakenOnly()},
        // What is left to the browser.
        PageKeyCase{"Shift alone", "ShiftLeft", "Shift", Shift, false, NotOurs()},
        PageKeyCase{"dead key", "BracketLeft", "Dead", 0, false, NotOurs()},
        PageKeyCase{"keypad 5 without Num Lock", "Numpad5", "Clear", 0, false, NotOurs()},
        PageKeyCase{"Alt+keypad digit", "Numpad8", "8", Alt, false, NotOurs()},
        PageKeyCase{"Ctrl+Alt+A", "KeyA", "a", Ctrl | Alt, false, NotOurs()},
        PageKeyCase{"system shortcut", "KeyR", "r", Meta, false, NotOurs()},
        PageKeyCase{"Meta with Ctrl", "KeyC", "c", Meta | Ctrl, false, NotOurs()}));

}  // namespace
