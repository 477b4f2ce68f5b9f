// The PC keyboard as one table: every key with every combination of Shift, Ctrl and Alt, the
// codes a PC gives for it, and the platform's own keys.
#include "platform/keyboard/pc_keyboard.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using platform::KeyAction;
using platform::KeyModifiers;
using platform::KeyName;
using platform::Keystroke;
using platform::PlatformCommand;
using Kind = KeyAction::Kind;
using K = KeyName;

// Holds the translation of keys to what a PC gives against a table of expected actions. The main
// test runs each row through TranslateKey with all eight combinations of Shift, Ctrl and Alt,
// while Expected picks the column and Describe words a failure. The keypad is then compared with
// the cursor keys that the table has pinned down, and AltGr with the plain column. Typed
// characters take a separate path, through TranslateText.
const KeyAction T = KeyAction::Of(Kind::Text);
// Ignored and Text both carry no code but are not interchangeable: Text leaves the key to be typed
// as a character, Ignored makes it give nothing.
const KeyAction I = KeyAction::Of(Kind::Ignored);
const KeyAction Brk = KeyAction::Of(Kind::Break);
const KeyAction Full = KeyAction::Of(Kind::ToggleFullscreen);
KeyAction C(std::uint8_t code) { return KeyAction::Pressed(Keystroke::Character(code)); }
// The number is the scan code alone; the 0 that a program reads before it is implied by the
// keystroke being extended.
KeyAction X(std::uint8_t scan) { return KeyAction::Pressed(Keystroke::Extended(scan)); }
KeyAction Cmd(PlatformCommand command) { return KeyAction::Ordered(command); }

// Serves failure messages only. An extended key is shown as it is read, so Alt+A appears as "0+30"
// and Ctrl+A as "1".
std::string Describe(const KeyAction& action) {
  switch (action.kind) {
    case Kind::Text: return "text";
    case Kind::Ignored: return "ignored";
    case Kind::Break: return "break";
    case Kind::ToggleFullscreen: return "fullscreen";
    case Kind::Command: return "command " + std::to_string(static_cast<int>(action.command));
    case Kind::Key:
      // The extended flag decides which member holds the key's value, so it has to be looked at
      // first.
      return action.key.extended ? "0+" + std::to_string(action.key.scan) : std::to_string(action.key.code);
  }
  return "?";
}

// What a key gives alone, with Shift, Ctrl, Alt, and Ctrl+Alt. Shift added to Ctrl or Alt changes
// nothing, which the test checks for every row too.
struct Row {
  const char* name;
  KeyName key;
  // The five columns share one type and are filled by position, so two values swapped in a row
  // still compile and simply expect the wrong thing.
  KeyAction plain, shift, ctrl, alt, ctrlAlt;
};

// Ctrl with a letter gives its place in the alphabet, A as 1 to Z as 26, except that Ctrl+C breaks
// instead of giving 3. Some keys thus share a code: Ctrl+M and Enter both give 13. F1 to F10 run
// in steps of one from 59 plain, 84 with Shift, 94 with Ctrl and 104 with Alt, with Ctrl+F5 taken
// by the screenshot command. Only the function keys give anything with Ctrl+Alt, the same as with
// Alt alone. The constants above must stay defined before this array, which copies them.
const Row Rows[] = {
    // name        key              plain   shift   ctrl    alt      Ctrl+Alt
    {"A", K::A, T, T, C(1), X(30), I},          {"B", K::B, T, T, C(2), X(48), I},
    {"C", K::C, T, T, Brk, X(46), I},           {"D", K::D, T, T, C(4), X(32), I},
    {"E", K::E, T, T, C(5), X(18), I},          {"F", K::F, T, T, C(6), X(33), I},
    {"G", K::G, T, T, C(7), X(34), I},          {"H", K::H, T, T, C(8), X(35), I},
    {"I", K::I, T, T, C(9), X(23), I},          {"J", K::J, T, T, C(10), X(36), I},
    {"K", K::K, T, T, C(11), X(37), I},         {"L", K::L, T, T, C(12), X(38), I},
    {"M", K::M, T, T, C(13), X(50), I},         {"N", K::N, T, T, C(14), X(49), I},
    {"O", K::O, T, T, C(15), X(24), I},         {"P", K::P, T, T, C(16), X(25), I},
    {"Q", K::Q, T, T, C(17), X(16), I},         {"R", K::R, T, T, C(18), X(19), I},
    {"S", K::S, T, T, C(19), X(31), I},         {"T", K::T, T, T, C(20), X(20), I},
    {"U", K::U, T, T, C(21), X(22), I},         {"V", K::V, T, T, C(22), X(47), I},
    {"W", K::W, T, T, C(23), X(17), I},         {"X", K::X, T, T, C(24), X(45), I},
    {"Y", K::Y, T, T, C(25), X(21), I},         {"Z", K::Z, T, T, C(26), X(44), I},
    {"1", K::Digit1, T, T, I, X(120), I},       {"2", K::Digit2, T, T, X(3), X(121), I},
    {"3", K::Digit3, T, T, I, X(122), I},       {"4", K::Digit4, T, T, I, X(123), I},
    {"5", K::Digit5, T, T, I, X(124), I},       {"6", K::Digit6, T, T, C(30), X(125), I},
    {"7", K::Digit7, T, T, I, X(126), I},       {"8", K::Digit8, T, T, I, X(127), I},
    {"9", K::Digit9, T, T, I, X(128), I},       {"0", K::Digit0, T, T, I, X(129), I},
    {"-", K::Minus, T, T, C(31), X(130), I},    {"=", K::Equals, T, T, I, X(131), I},
    {"[", K::LeftBracket, T, T, C(27), X(26), I}, {"]", K::RightBracket, T, T, C(29), X(27), I},
    {"\\", K::Backslash, T, T, C(28), X(43), I}, {";", K::Semicolon, T, T, I, X(39), I},
    {"'", K::Apostrophe, T, T, I, X(40), I},    {"`", K::Grave, T, T, I, X(41), I},
    {",", K::Comma, T, T, I, X(51), I},         {".", K::Period, T, T, I, X(52), I},
    {"/", K::Slash, T, T, I, X(53), I},
    {"Enter", K::Enter, C(13), C(13), C(10), Full, I},
    {"keypad Enter", K::KeypadEnter, C(13), C(13), C(10), Full, I},
    {"Esc", K::Escape, C(27), C(27), C(27), X(1), I},
    {"Backspace", K::Backspace, C(8), C(8), C(127), X(14), I},
    {"Tab", K::Tab, C(9), X(15), X(148), X(165), I},
    {"F1", K::F1, X(59), X(84), X(94), X(104), X(104)},
    {"F2", K::F2, X(60), X(85), X(95), X(105), X(105)},
    {"F3", K::F3, X(61), X(86), X(96), X(106), X(106)},
    {"F4", K::F4, X(62), X(87), X(97), X(107), X(107)},
    {"F5", K::F5, X(63), X(88), Cmd(PlatformCommand::Screenshot), X(108), X(108)},
    {"F6", K::F6, X(64), X(89), X(99), X(109), X(109)},
    {"F7", K::F7, X(65), X(90), X(100), X(110), X(110)},
    {"F8", K::F8, X(66), X(91), X(101), X(111), X(111)},
    {"F9", K::F9, X(67), X(92), X(102), X(112), X(112)},
    {"F10", K::F10, X(68), X(93), X(103), X(113), X(113)},
    {"F11", K::F11, X(133), X(135), Cmd(PlatformCommand::SlowDown), X(139), X(139)},
    {"F12", K::F12, X(134), X(136), Cmd(PlatformCommand::SpeedUp), X(140), X(140)},
    {"Home", K::Home, X(71), X(71), X(119), X(151), I},
    {"Up", K::Up, X(72), X(72), X(141), X(152), I},
    {"PgUp", K::PageUp, X(73), X(73), X(132), X(153), I},
    {"Left", K::Left, X(75), X(75), X(115), X(155), I},
    {"Right", K::Right, X(77), X(77), X(116), X(157), I},
    {"End", K::End, X(79), X(79), X(117), X(159), I},
    {"Down", K::Down, X(80), X(80), X(145), X(160), I},
    {"PgDn", K::PageDown, X(81), X(81), X(118), X(161), I},
    {"Ins", K::Insert, X(82), X(82), X(146), X(162), I},
    {"Del", K::Delete, X(83), X(83), X(147), X(163), I},
    {"Pause", K::Pause, T, T, Brk, Cmd(PlatformCommand::TogglePause), I},
    {"ScrollLock", K::ScrollLock, T, T, Brk, I, I},
    {"a key without rules", K::Other, T, T, I, I, I},
};

// The order of the checks is the rule: Ctrl+Alt has its own column and must be caught before
// either key alone, and Shift counts only when neither is held. Shift+Ctrl+Tab therefore expects
// scan code 148 from the Ctrl column, not 15 from the Shift column.
KeyAction Expected(const Row& row, bool ctrl, bool alt, bool shift) {
  if (ctrl && alt) return row.ctrlAlt;
  if (alt) return row.alt;
  if (ctrl) return row.ctrl;
  return shift ? row.shift : row.plain;
}

TEST(KeyTable, EveryKeyWithEveryCombinationOfShiftCtrlAndAlt) {
  for (const Row& row : Rows) {
    // The three low bits stand for Shift, Ctrl and Alt, so 3 is Shift+Ctrl and 6 is Ctrl+Alt.
    // Counting from 0 to 7 covers each combination once.
    for (int held = 0; held < 8; ++held) {
      const KeyModifiers modifiers{.shift = (held & 1) != 0, .ctrl = (held & 2) != 0, .alt = (held & 4) != 0};
      const KeyAction expected = Expected(row, modifiers.ctrl, modifiers.alt, modifiers.shift);
      const KeyAction actual = platform::TranslateKey(row.key, modifiers);
      // An EXPECT lets the remaining combinations run after a mismatch, so one run lists every
      // wrong cell of the table.
      EXPECT_EQ(actual, expected) << row.name << " with" << (modifiers.shift ? " Shift" : "")
                                  << (modifiers.ctrl ? " Ctrl" : "") << (modifiers.alt ? " Alt" : "") << ": gave "
                                  << Describe(actual) << ", a PC gives " << Describe(expected);
    }
  }
}

// The keypad's cursor block is the cursor block with Num Lock off; with it on the keys type digits.
TEST(KeyTable, TheKeypadFollowsNumLock) {
  // Each keypad key is paired with the cursor key it stands for. Keypad 5 has no such partner and
  // so no pair.
  constexpr std::array<std::pair<KeyName, KeyName>, 10> Keypad = {{
      {K::Keypad7, K::Home}, {K::Keypad8, K::Up}, {K::Keypad9, K::PageUp}, {K::Keypad4, K::Left},
      {K::Keypad6, K::Right}, {K::Keypad1, K::End}, {K::Keypad2, K::Down}, {K::Keypad3, K::PageDown},
      {K::Keypad0, K::Insert}, {K::KeypadPeriod, K::Delete},
  }};
  for (const auto& [keypad, cursor] : Keypad) {
    for (int held = 0; held < 8; ++held) {
      KeyModifiers modifiers{.shift = (held & 1) != 0, .ctrl = (held & 2) != 0, .alt = (held & 4) != 0};
      // Both sides come from TranslateKey, so this proves only that they agree. The actual codes
      // of the cursor keys are fixed by the table test.
      EXPECT_EQ(platform::TranslateKey(keypad, modifiers), platform::TranslateKey(cursor, modifiers))
          << "keypad key " << static_cast<int>(keypad) << " held " << held;
      modifiers.numLock = true;
      // The mask 6 covers Ctrl and Alt but not Shift. With Num Lock on, held 0 and 1 expect text,
      // and 2 to 7 expect nothing.
      EXPECT_EQ(platform::TranslateKey(keypad, modifiers), held & 6 ? I : T)
          << "keypad key " << static_cast<int>(keypad) << " held " << held << " with Num Lock";
    }
  }
  // Num Lock leaves the cursor block itself alone.
  EXPECT_EQ(platform::TranslateKey(K::Up, {.numLock = true}), X(72));
}

TEST(KeyTable, AltGrTypesAndMakesNoAltCombination) {
  // Alt is set together with AltGr, so the translation has to let AltGr win. With Alt alone, Q
  // would give scan code 16, Enter would toggle fullscreen and Pause would toggle the pause.
  const KeyModifiers altGr{.alt = true, .altGr = true};
  EXPECT_EQ(platform::TranslateKey(K::Q, altGr), T);
  EXPECT_EQ(platform::TranslateKey(K::Digit2, altGr), T);
  // A key that types no character falls back to its plain column: 59, where Alt+F1 gives 104.
  EXPECT_EQ(platform::TranslateKey(K::F1, altGr), X(59));
  EXPECT_EQ(platform::TranslateKey(K::Enter, altGr), C(13)) << "AltGr+Enter is no fullscreen toggle";
  EXPECT_EQ(platform::TranslateKey(K::Pause, altGr), T) << "AltGr+Pause is no pause";
}

TEST(KeyTable, TypedCharactersBecomePcCodesAndTheRestIsLeftOutWhole) {
  // Only the code member is collected, which is enough for typed characters because they are
  // single-code keystrokes.
  const auto codes = [](std::string_view utf8) {
    std::vector<int> out;
    for (const Keystroke& key : platform::TranslateText(utf8)) out.push_back(key.code);
    return out;
  };
  EXPECT_EQ(codes("a"), (std::vector<int>{97}));
  EXPECT_EQ(codes("A~ "), (std::vector<int>{65, 126, 32}));
  // Two bytes become one code, and that code is the PC's 130, not the character's Unicode value
  // 233.
  EXPECT_EQ(codes("\xC3\xA9"), (std::vector<int>{130}));               // é
  EXPECT_EQ(codes("\xC3\x9F\xC2\xA3"), (std::vector<int>{225, 156}));  // ß £
  // A character without a PC code leaves nothing behind, not even a substitute such as a question
  // mark.
  EXPECT_EQ(codes("\xE2\x82\xAC"), (std::vector<int>{}));              // € is not on a PC.
  EXPECT_EQ(codes("\xF0\x9F\x98\x80x"), (std::vector<int>{120}));      // An emoji, then x.
  EXPECT_EQ(codes("\xC3"), (std::vector<int>{}));                      // A cut sequence.
  EXPECT_EQ(codes("\xA9q"), (std::vector<int>{113}));                  // A stray continuation byte.
}

}  // namespace
