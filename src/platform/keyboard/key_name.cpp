// Letters and digits by range; the punctuation keys of the main block by their characters.
#include "platform/keyboard/key_name.h"

#include <array>
#include <utility>

namespace platform {
namespace {

// Turns a typed character into a key name: letters and digits by their distance from the start of
// their range, and only then the punctuation by a search of this table.
constexpr std::array<std::pair<char, KeyName>, 11> Punctuation = {{
    {'-', KeyName::Minus},     {'=', KeyName::Equals},     {'[', KeyName::LeftBracket},
    {']', KeyName::RightBracket}, {'\\', KeyName::Backslash}, {';', KeyName::Semicolon},
    {'\'', KeyName::Apostrophe}, {'`', KeyName::Grave},      {',', KeyName::Comma},
    {'.', KeyName::Period},    {'/', KeyName::Slash},
}};

// Relies on KeyName listing A to Z and Digit0 to Digit9 without gaps and in order; the caller
// keeps `by` inside the run. For 'c', `by` is 2 and A + 2 is C.
KeyName Offset(KeyName first, char32_t by) {
  return static_cast<KeyName>(static_cast<int>(first) + static_cast<int>(by));
}

}  // namespace

KeyName KeyNameOfCharacter(char32_t character) {
  if (character >= 'a' && character <= 'z') return Offset(KeyName::A, character - 'a');
  if (character >= 'A' && character <= 'Z') return Offset(KeyName::A, character - 'A');
  if (character >= '0' && character <= '9') return Offset(KeyName::Digit0, character - '0');
  for (const auto& [typed, name] : Punctuation) {
    if (character == static_cast<char32_t>(typed)) return name;
  }
  // Shifted symbols such as '!' and characters beyond ASCII end here.
  return KeyName::Other;
}

}  // namespace platform
