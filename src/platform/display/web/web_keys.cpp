// The page names keys by the layout's key value first and by the physical key's code where that gives none.
#include "platform/display/web/web_keys.h"

#include "platform/keyboard/utf8.h"

namespace platform {
namespace {

struct NamedKey {
  std::string_view key;
  KeyName name;
};

// The key values of the keys the table names. The keypad's keys come here too: with Num Lock
// off the browser already names them as the cursor keys they are ("ArrowUp" for the 8).
constexpr NamedKey NamedKeys[] = {
    {"F1", KeyName::F1},           {"F2", KeyName::F2},
    {"F3", KeyName::F3},           {"F4", KeyName::F4},
    {"F5", KeyName::F5},           {"F6", KeyName::F6},
    {"F7", KeyName::F7},           {"F8", KeyName::F8},
    {"F9", KeyName::F9},           {"F10", KeyName::F10},
    {"F11", KeyName::F11},         {"F12", KeyName::F12},
    {"Home", KeyName::Home},       {"ArrowUp", KeyName::Up},
    {"PageUp", KeyName::PageUp},   {"ArrowLeft", KeyName::Left},
    {"ArrowRight", KeyName::Right}, {"End", KeyName::End},
    {"ArrowDown", KeyName::Down},  {"PageDown", KeyName::PageDown},
    {"Insert", KeyName::Insert},   {"Delete", KeyName::Delete},
    {"Enter", KeyName::Enter},     {"Escape", KeyName::Escape},
    {"Backspace", KeyName::Backspace}, {"Tab", KeyName::Tab},
    {"Pause", KeyName::Pause},     {"Cancel", KeyName::Pause},  // Ctrl+Pause is "Cancel" on some systems.
    {"ScrollLock", KeyName::ScrollLock},
};

// A letter or digit by the character that names it.
KeyName LetterOrDigit(char c) {
  const KeyName name = KeyNameOfCharacter(static_cast<unsigned char>(c));
  return name >= KeyName::A && name <= KeyName::Digit9 ? name : KeyName::Other;
}

}  // namespace

KeyName KeyNameOfPage(std::string_view code, std::string_view key) {
  if (code == "NumpadEnter") return KeyName::KeypadEnter;
  // A keypad key that types (Num Lock on) is its character, not the digit row's key.
  const bool keypad = code.starts_with("Numpad");
  if (keypad && IsOneCharacter(key)) return KeyName::Other;
  if (key.size() == 1) {
    if (const KeyName name = KeyNameOfCharacter(static_cast<unsigned char>(key.front())); name != KeyName::Other) {
      return name;
    }
  }
  for (const NamedKey& named : NamedKeys) {
    if (named.key == key) return named.name;
  }
  if (code == "Pause") return KeyName::Pause;
  // The layout gave no letter or digit (Alt on some systems types symbols; other scripts):
  // fall back to the physical key, as the PC's keyboard does for its Alt combinations.
  if (code.size() == 4 && code.starts_with("Key")) return LetterOrDigit(code[3]);
  if (code.size() == 6 && code.starts_with("Digit")) return LetterOrDigit(code[5]);
  return KeyName::Other;
}

KeyModifiers KeyModifiersOfPage(int modifierBits) {
  KeyModifiers modifiers;
  modifiers.shift = (modifierBits & page_modifier::Shift) != 0;
  modifiers.altGr = (modifierBits & page_modifier::AltGraph) != 0;
  // Some systems report AltGr as Ctrl+Alt as well; it is neither.
  modifiers.ctrl = !modifiers.altGr && (modifierBits & page_modifier::Ctrl) != 0;
  modifiers.alt = (modifierBits & page_modifier::Alt) != 0;
  return modifiers;
}

PageKeyOutcome TranslatePageKeyDown(std::string_view code, std::string_view key, int modifierBits, bool repeat) {
  PageKeyOutcome outcome;
  if (modifierBits & page_modifier::Meta) return outcome;
  const KeyAction action = TranslateKey(KeyNameOfPage(code, key), KeyModifiersOfPage(modifierBits));
  switch (action.kind) {
    case KeyAction::Kind::Text:
      if (IsOneCharacter(key)) {
        for (const Keystroke& typed : TranslateText(key)) outcome.deliver.push_back(KeyAction::Pressed(typed));
      }
      outcome.taken = !outcome.deliver.empty();
      return outcome;
    case KeyAction::Kind::Key:
    case KeyAction::Kind::Break: outcome.deliver.push_back(action); break;
    case KeyAction::Kind::Command:
      if (!repeat) outcome.deliver.push_back(action);  // A held platform key acts once.
      break;
    case KeyAction::Kind::ToggleFullscreen: outcome.toggleFullscreen = !repeat; break;
    case KeyAction::Kind::Ignored: return outcome;
  }
  outcome.taken = true;
  return outcome;
}

}  // namespace platform
