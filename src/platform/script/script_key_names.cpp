// The table of named keys: control characters and the two-code keys of the cursor block and F-keys.
#include "platform/script/script_key_names.h"

#include <array>
#include <utility>

namespace platform {
namespace {

// Turns a key's name into its keystroke by scanning a fixed table built at compile time. The table
// and its row type are private to this unit, so KeystrokeNamed is the one way in, and it returns
// the keystroke of the row that matches.
struct NamedKey {
  std::string_view name;
  Keystroke key;
};

// F2 to F10 are counted up from scan::F1, so F7 is scan::F1 + 6; F11 and F12 use constants of
// their own.
constexpr std::array<NamedKey, 27> NamedKeys = {{
    {"Space", Keystroke::Character(32)},     {"Enter", Keystroke::Character(13)},
    {"Esc", Keystroke::Character(27)},       {"Tab", Keystroke::Character(9)},
    {"Backspace", Keystroke::Character(8)},  {"Up", Keystroke::Extended(scan::Up)},
    {"Down", Keystroke::Extended(scan::Down)}, {"Left", Keystroke::Extended(scan::Left)},
    {"Right", Keystroke::Extended(scan::Right)}, {"Home", Keystroke::Extended(scan::Home)},
    {"End", Keystroke::Extended(scan::End)}, {"PgUp", Keystroke::Extended(scan::PageUp)},
    {"PgDn", Keystroke::Extended(scan::PageDown)}, {"Ins", Keystroke::Extended(scan::Insert)},
    {"Del", Keystroke::Extended(scan::Delete)}, {"F1", Keystroke::Extended(scan::F1)},
    {"F2", Keystroke::Extended(scan::F1 + 1)}, {"F3", Keystroke::Extended(scan::F1 + 2)},
    {"F4", Keystroke::Extended(scan::F1 + 3)}, {"F5", Keystroke::Extended(scan::F1 + 4)},
    {"F6", Keystroke::Extended(scan::F1 + 5)}, {"F7", Keystroke::Extended(scan::F1 + 6)},
    {"F8", Keystroke::Extended(scan::F1 + 7)}, {"F9", Keystroke::Extended(scan::F1 + 8)},
    {"F10", Keystroke::Extended(scan::F1 + 9)}, {"F11", Keystroke::Extended(scan::F11)},
    {"F12", Keystroke::Extended(scan::F12)},
}};

}  // namespace

std::optional<Keystroke> KeystrokeNamed(std::string_view name) {
  for (const NamedKey& named : NamedKeys) {
    // The match is exact and case-sensitive, so "enter" finds nothing.
    if (named.name == name) return named.key;
  }
  return std::nullopt;
}

}  // namespace platform
