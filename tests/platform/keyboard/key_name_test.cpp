// Key names by character: what the front ends use for the keys of the main block.
#include "platform/keyboard/key_name.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using platform::KeyName;
using K = KeyName;

TEST(KeyPress, CharactersNameTheKeysThatTypeThem) {
  const std::pair<char32_t, KeyName> cases[] = {
      {'a', K::A},      {'A', K::A},           {'z', K::Z},         {'0', K::Digit0},    {'9', K::Digit9},
      {'-', K::Minus},  {'=', K::Equals},      {'[', K::LeftBracket}, {']', K::RightBracket},
      {'\\', K::Backslash}, {';', K::Semicolon}, {'\'', K::Apostrophe}, {'`', K::Grave},
      {',', K::Comma},  {'.', K::Period},      {'/', K::Slash},
      // Shifted characters and the rest are no key of the table: they are typed as text.
      {'!', K::Other},  {'_', K::Other},       {' ', K::Other},     {U'\u00E9', K::Other}, {0x7F, K::Other},
      {U'\uFF41', K::Other},  // A full-width a is no letter key.
  };
  for (const auto& [character, name] : cases) {
    EXPECT_EQ(platform::KeyNameOfCharacter(character), name) << "character " << static_cast<int>(character);
  }
}

}  // namespace
