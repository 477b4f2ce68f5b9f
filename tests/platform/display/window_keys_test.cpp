// The window's keyboard as a PC's: key presses in, PC codes or platform actions out.
#include "platform/display/window/window_keys.h"

#include <gtest/gtest.h>

namespace {

using platform::KeyAction;
using platform::Keystroke;
using platform::PlatformCommand;
using Kind = KeyAction::Kind;

// Runs TranslateKeyDown over a table of named cases, each an SDL key with a modifier mask, and
// compares the resulting KeyAction with the expected one. The small builders Code, Extended,
// Command and Of make the expected actions, so that a row reads as key, modifiers and outcome. A
// press answered with Kind::Text carries no code of its own, so a separate test runs TranslateText
// over UTF-8 strings to check the codes that typed characters give.
struct KeyCase {
  const char* name;
  SDL_Keycode key;
  Uint16 modifiers;
  KeyAction expected;
  // GoogleTest finds this friend by argument-dependent lookup and prints the case's name; without
  // it a failing parameter would be shown as raw bytes.
  friend void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }
};

KeyAction Code(std::uint8_t code) { return {Kind::Key, Keystroke::Character(code)}; }
// A two-code key: only the scan code is given here, and the 0 that goes before it is implied by
// the extended form.
KeyAction Extended(std::uint8_t scan) { return {Kind::Key, Keystroke::Extended(scan)}; }
// A command has no keystroke, so the second member is left at its empty-brace value and the order
// goes in the third.
KeyAction Command(PlatformCommand command) { return {Kind::Command, {}, command}; }
// For the kinds that carry neither a keystroke nor a command: Text, Ignored, Break and
// ToggleFullscreen.
KeyAction Of(Kind kind) { return {kind, {}}; }

class WindowKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WindowKeys, TranslateAsAPcKeyboard) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(platform::TranslateKeyDown(c.key, c.modifiers), c.expected);
}

// No name generator is given, so GoogleTest numbers the cases; names with spaces and plus signs
// would not be valid test names. The function keys count up from a base for each modifier: F1 is
// 59 and F10 is 59 + 9 = 68, Ctrl+F10 is 94 + 9 = 103, Alt+F4 is 104 + 3 = 107. F11 and F12 lie
// outside those runs, at 133 and 134. The Alt+A row uses right Alt without KMOD_MODE and so counts
// as plain Alt, while the AltGr row adds KMOD_MODE and gives text.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowKeys,
    ::testing::Values(
        // Characters come through the text input, so the user's layout holds.
        KeyCase{"letter", SDLK_a, KMOD_NONE, Of(Kind::Text)},
        KeyCase{"shifted letter", SDLK_a, KMOD_LSHIFT, Of(Kind::Text)},
        KeyCase{"digit with Num Lock", SDLK_KP_8, KMOD_NUM, Of(Kind::Text)},
        KeyCase{"AltGr character", SDLK_q, KMOD_RALT | KMOD_MODE, Of(Kind::Text)},
        KeyCase{"Enter", SDLK_RETURN, KMOD_NONE, Code(13)}, KeyCase{"keypad Enter", SDLK_KP_ENTER, KMOD_NONE, Code(13)},
        KeyCase{"Ctrl+Enter", SDLK_RETURN, KMOD_LCTRL, Code(10)}, KeyCase{"Esc", SDLK_ESCAPE, KMOD_NONE, Code(27)},
        KeyCase{"Backspace", SDLK_BACKSPACE, KMOD_NONE, Code(8)}, KeyCase{"Tab", SDLK_TAB, KMOD_NONE, Code(9)},
        KeyCase{"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, Extended(15)},
        KeyCase{"Ctrl+A", SDLK_a, KMOD_LCTRL, Code(1)}, KeyCase{"Ctrl+Z", SDLK_z, KMOD_RCTRL, Code(26)},
        KeyCase{"Alt+Q", SDLK_q, KMOD_LALT, Extended(16)}, KeyCase{"Alt+M", SDLK_m, KMOD_LALT, Extended(50)},
        KeyCase{"Alt+A", SDLK_a, KMOD_RALT, Extended(30)}, KeyCase{"Alt+1", SDLK_1, KMOD_LALT, Extended(120)},
        KeyCase{"Alt+0", SDLK_0, KMOD_LALT, Extended(129)},
        KeyCase{"F1", SDLK_F1, KMOD_NONE, Extended(59)}, KeyCase{"F10", SDLK_F10, KMOD_NONE, Extended(68)},
        KeyCase{"F11", SDLK_F11, KMOD_NONE, Extended(133)}, KeyCase{"F12", SDLK_F12, KMOD_NONE, Extended(134)},
        KeyCase{"Shift+F1", SDLK_F1, KMOD_LSHIFT, Extended(84)}, KeyCase{"Ctrl+F10", SDLK_F10, KMOD_LCTRL, Extended(103)},
        KeyCase{"Alt+F4", SDLK_F4, KMOD_LALT, Extended(107)}, KeyCase{"Shift+F12", SDLK_F12, KMOD_LSHIFT, Extended(136)},
        KeyCase{"Alt+F11", SDLK_F11, KMOD_LALT, Extended(139)},
        KeyCase{"Up", SDLK_UP, KMOD_NONE, Extended(72)}, KeyCase{"Down", SDLK_DOWN, KMOD_NONE, Extended(80)},
        KeyCase{"Left", SDLK_LEFT, KMOD_NONE, Extended(75)}, KeyCase{"Right", SDLK_RIGHT, KMOD_NONE, Extended(77)},
        KeyCase{"Home", SDLK_HOME, KMOD_NONE, Extended(71)}, KeyCase{"End", SDLK_END, KMOD_NONE, Extended(79)},
        KeyCase{"PgUp", SDLK_PAGEUP, KMOD_NONE, Extended(73)}, KeyCase{"PgDn", SDLK_PAGEDOWN, KMOD_NONE, Extended(81)},
        KeyCase{"Ins", SDLK_INSERT, KMOD_NONE, Extended(82)}, KeyCase{"Del", SDLK_DELETE, KMOD_NONE, Extended(83)},
        KeyCase{"keypad Up without Num Lock", SDLK_KP_8, KMOD_NONE, Extended(72)},
        KeyCase{"keypad Del without Num Lock", SDLK_KP_PERIOD, KMOD_NONE, Extended(83)},
        KeyCase{"Ctrl+Left", SDLK_LEFT, KMOD_LCTRL, Extended(115)},
        KeyCase{"Ctrl+PgUp", SDLK_PAGEUP, KMOD_LCTRL, Extended(132)},
        KeyCase{"Alt+Down", SDLK_DOWN, KMOD_LALT, Extended(160)},
        // The break request, three ways.
        KeyCase{"Ctrl+Pause", SDLK_PAUSE, KMOD_LCTRL, Of(Kind::Break)},
        KeyCase{"Ctrl+ScrollLock", SDLK_SCROLLLOCK, KMOD_RCTRL, Of(Kind::Break)},
        KeyCase{"Ctrl+C", SDLK_c, KMOD_LCTRL, Of(Kind::Break)},
        // The platform's own keys never reach the program.
        KeyCase{"Alt+Enter", SDLK_RETURN, KMOD_LALT, Of(Kind::ToggleFullscreen)},
        KeyCase{"Alt+Pause", SDLK_PAUSE, KMOD_LALT, Command(PlatformCommand::TogglePause)},
        KeyCase{"Ctrl+F5", SDLK_F5, KMOD_LCTRL, Command(PlatformCommand::Screenshot)},
        KeyCase{"Ctrl+F11", SDLK_F11, KMOD_LCTRL, Command(PlatformCommand::SlowDown)},
        KeyCase{"Ctrl+F12", SDLK_F12, KMOD_RCTRL, Command(PlatformCommand::SpeedUp)},
        // What a PC keyboard does not give.
        KeyCase{"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, Of(Kind::Text)},
        KeyCase{"Ctrl+Alt+A", SDLK_a, KMOD_LCTRL | KMOD_LALT, Of(Kind::Ignored)},
        KeyCase{"Ctrl+comma", SDLK_COMMA, KMOD_LCTRL, Of(Kind::Ignored)}));

TEST(WindowText, CharactersBecomePcCodesAndTheRestIsLeftOutWhole) {
  // Collects only the code of each keystroke, so an input that yields nothing shows up as an empty
  // vector.
  const auto codes = [](std::string_view utf8) {
    std::vector<int> out;
    for (const Keystroke& key : platform::TranslateText(utf8)) out.push_back(key.code);
    return out;
  };
  EXPECT_EQ(codes("a"), (std::vector<int>{97}));
  EXPECT_EQ(codes("A~ "), (std::vector<int>{65, 126, 32}));
  // Codes above 127 are those of the PC's code page 437, where é is 130, not its Unicode number
  // 233.
  EXPECT_EQ(codes("\xC3\xA9"), (std::vector<int>{130}));          // é
  EXPECT_EQ(codes("\xC3\x9F\xC2\xA3"), (std::vector<int>{225, 156}));  // ß £
  EXPECT_EQ(codes("\xE2\x82\xAC"), (std::vector<int>{}));         // € is not on a PC.
  // All four bytes of the emoji must be used up as one character: they give no code, and decoding
  // picks up again at x, which is 120.
  EXPECT_EQ(codes("\xF0\x9F\x98\x80x"), (std::vector<int>{120}));  // An emoji, then x.
  // 0xC3 announces one more byte and the input ends there, so the lone byte is dropped instead of
  // being passed on as code 195.
  EXPECT_EQ(codes("\xC3"), (std::vector<int>{}));                 // A cut sequence.
  // A byte that cannot start a character is skipped by itself; the q after it must survive as 113.
  EXPECT_EQ(codes("\xA9q"), (std::vector<int>{113}));             // A stray continuation byte.
}

}  // namespace
