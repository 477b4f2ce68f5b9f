// The same key on the three front ends: the window's SDL event, the page's keydown and the
// terminal's bytes must deliver the same PC codes and platform actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/front_end.h"
#include "platform/display/terminal/terminal_keys.h"
#include "platform/display/web/web_keys.h"
#include "platform/display/window/window_keys.h"

namespace {

using platform::KeyAction;
using platform::Keystroke;
using platform::PlatformCommand;
using Kind = KeyAction::Kind;
namespace page = platform::page_modifier;

// Records what a front end hands over, in the sink's own terms.
class RecordingSink final : public platform::InputSink {
 public:
  // Each delivery is stored as the KeyAction it stands for, so keystrokes, breaks and commands
  // keep their order in one list that can be compared with a row's expected actions.
  void DeliverKey(Keystroke key) override { delivered.push_back(KeyAction::Pressed(key)); }
  void DeliverBreak() override { delivered.push_back(KeyAction::Of(Kind::Break)); }
  // Nothing is recorded for a quit. The failure is non-fatal, so the remaining rows are still
  // checked.
  void DeliverQuit() override { ADD_FAILURE() << "a key delivered a quit"; }
  void DeliverCommand(PlatformCommand command) override { delivered.push_back(KeyAction::Ordered(command)); }
  std::vector<KeyAction> delivered;
};

// One SDL key press translates to exactly one action, and the sink shows what that action amounts
// to: for Ctrl+Alt+Home the list must stay empty, so an action that stands for nothing may not
// reach the sink.
std::vector<KeyAction> FromWindow(SDL_Keycode key, Uint16 modifiers) {
  RecordingSink sink;
  platform::DeliverKeyAction(platform::TranslateKeyDown(key, modifiers), sink);
  return sink.delivered;
}

// Unlike the window's translation, the page's returns a list of actions, so one keydown can
// deliver none, one or several, in the list's order.
std::vector<KeyAction> FromPage(const char* code, const char* key, int modifiers) {
  RecordingSink sink;
  for (const KeyAction& action : platform::TranslatePageKeyDown(code, key, modifiers, false).deliver) {
    platform::DeliverKeyAction(action, sink);
  }
  return sink.delivered;
}

// The whole sequence is fed at once to a fresh decoder, so no state is left over from the row
// before. Each decoded input is then translated and delivered in order; a sequence wrongly split
// into several keys shows as extra actions.
std::vector<KeyAction> FromTerminal(const std::string& bytes) {
  platform::KeyDecoder decoder;
  std::vector<platform::TerminalInput> decoded;
  decoder.Feed(bytes, decoded);
  decoder.Expire(decoded);  // No more bytes come: a lone ESC is the Esc key.
  RecordingSink sink;
  for (const auto& input : decoded) platform::DeliverKeyAction(platform::TranslateTerminalInput(input), sink);
  return sink.delivered;
}

// One key press as each front end receives it, with the full list of actions it must lead to. An
// empty list means that the key is swallowed.
struct SameKey {
  const char* what;
  SDL_Keycode sdlKey;
  Uint16 sdlModifiers;
  const char* pageCode;
  const char* pageKey;
  int pageModifiers;
  // A std::string and not a C string, because Ctrl+2 sends a single NUL byte, which would end a C
  // string before its first character.
  std::string terminalBytes;  // As xterm sends them.
  std::vector<KeyAction> expected;
};

// C is a key that yields a character code, X one that yields an extended code; they keep the rows
// below short.
KeyAction C(std::uint8_t code) { return KeyAction::Pressed(Keystroke::Character(code)); }
KeyAction X(std::uint8_t scan) { return KeyAction::Pressed(Keystroke::Extended(scan)); }

// The front ends are held to written-out codes and not to one another, so three that agree on a
// wrong code still fail.
TEST(FrontEndKeys, TheSameKeyGivesTheSameCodesEverywhere) {
  // In xterm's sequences the modifier parameter is 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl:
  // Ctrl+Alt is 7, Ctrl+Shift is 6. The rows with two modifiers pin which one wins: Ctrl+Alt+F1
  // gives 104, the Alt code, and Ctrl+Shift+F1 gives 94, the Ctrl code.
  const SameKey cases[] = {
      {"Ctrl+Alt+F1", SDLK_F1, KMOD_LCTRL | KMOD_LALT, "F1", "F1", page::Ctrl | page::Alt, "\033[1;7P", {X(104)}},
      {"Ctrl+Alt+Home", SDLK_HOME, KMOD_LCTRL | KMOD_LALT, "Home", "Home", page::Ctrl | page::Alt, "\033[1;7H", {}},
      {"Ctrl+Shift+F1", SDLK_F1, KMOD_LCTRL | KMOD_LSHIFT, "F1", "F1", page::Ctrl | page::Shift, "\033[1;6P", {X(94)}},
      {"Shift+F3", SDLK_F3, KMOD_LSHIFT, "F3", "F3", page::Shift, "\033[1;2R", {X(86)}},
      {"F12", SDLK_F12, KMOD_NONE, "F12", "F12", 0, "\033[24~", {X(134)}},
      {"Alt+F12", SDLK_F12, KMOD_LALT, "F12", "F12", page::Alt, "\033[24;3~", {X(140)}},
      {"Ctrl+Left", SDLK_LEFT, KMOD_LCTRL, "ArrowLeft", "ArrowLeft", page::Ctrl, "\033[1;5D", {X(115)}},
      {"Alt+Down", SDLK_DOWN, KMOD_LALT, "ArrowDown", "ArrowDown", page::Alt, "\033[1;3B", {X(160)}},
      {"Shift+PgUp", SDLK_PAGEUP, KMOD_LSHIFT, "PageUp", "PageUp", page::Shift, "\033[5;2~", {X(73)}},
      {"Ctrl+Del", SDLK_DELETE, KMOD_LCTRL, "Delete", "Delete", page::Ctrl, "\033[3;5~", {X(147)}},
      {"Enter", SDLK_RETURN, KMOD_NONE, "Enter", "Enter", 0, "\r", {C(13)}},
      {"Esc", SDLK_ESCAPE, KMOD_NONE, "Escape", "Escape", 0, "\033", {C(27)}},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, "Backspace", "Backspace", 0, "\x7f", {C(8)}},
      {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, "Tab", "Tab", page::Shift, "\033[Z", {X(15)}},
      {"Ctrl+A", SDLK_a, KMOD_LCTRL, "KeyA", "a", page::Ctrl, "\x01", {C(1)}},
      {"Ctrl+2", SDLK_2, KMOD_LCTRL, "Digit2", "2", page::Ctrl, std::string(1, '\0'), {X(3)}},
      {"Ctrl+backslash", SDLK_BACKSLASH, KMOD_LCTRL, "Backslash", "\\", page::Ctrl, "\x1c", {C(28)}},
      {"Alt+Q", SDLK_q, KMOD_LALT, "KeyQ", "q", page::Alt, "\033q", {X(16)}},
      {"Alt+0", SDLK_0, KMOD_LALT, "Digit0", "0", page::Alt, "\033" "0", {X(129)}},
      {"Alt+minus", SDLK_MINUS, KMOD_LALT, "Minus", "-", page::Alt, "\033-", {X(130)}},
      {"Alt+comma", SDLK_COMMA, KMOD_LALT, "Comma", ",", page::Alt, "\033,", {X(51)}},
      {"Ctrl+C, the break request", SDLK_c, KMOD_LCTRL, "KeyC", "c", page::Ctrl, "\x03", {KeyAction::Of(Kind::Break)}},
      {"Ctrl+F5", SDLK_F5, KMOD_LCTRL, "F5", "F5", page::Ctrl, "\033[15;5~",
       {KeyAction::Ordered(PlatformCommand::Screenshot)}},
      {"Ctrl+F11", SDLK_F11, KMOD_LCTRL, "F11", "F11", page::Ctrl, "\033[23;5~",
       {KeyAction::Ordered(PlatformCommand::SlowDown)}},
      {"Ctrl+F12", SDLK_F12, KMOD_LCTRL, "F12", "F12", page::Ctrl, "\033[24;5~",
       {KeyAction::Ordered(PlatformCommand::SpeedUp)}},
  };
  // Whole lists are compared, so a missing, doubled or reordered action fails as well as a wrong
  // code. The checks do not stop the loop, and the label tells which key failed on which front
  // end.
  for (const SameKey& c : cases) {
    EXPECT_EQ(FromWindow(c.sdlKey, c.sdlModifiers), c.expected) << c.what << " in the window";
    EXPECT_EQ(FromPage(c.pageCode, c.pageKey, c.pageModifiers), c.expected) << c.what << " on the page";
    EXPECT_EQ(FromTerminal(c.terminalBytes), c.expected) << c.what << " in the terminal";
  }
}

}  // namespace
