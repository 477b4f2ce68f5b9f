// The key buffer: order, two-code keys, bounds under a flood, clearing.
#include "platform/keyboard/key_buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// Checks a buffer that is filled by whole keystrokes and read one code at a time, an extended key
// being read as 0 and then its scan code. Push reports whether the keystroke was taken, and
// capacity is counted in keystrokes, so the number of codes waiting can exceed it. The helper here
// empties a buffer by asking HasCode before each TakeCode, and the tests compare what comes out.
std::vector<int> Drain(KeyBuffer& keys) {
  std::vector<int> codes;
  while (keys.HasCode()) codes.push_back(keys.TakeCode());
  return codes;
}

TEST(KeyBuffer, GivesCodesInOrderWithTwoCodeKeysAsZeroThenScan) {
  KeyBuffer keys;
  keys.Push(Keystroke::Character('a'));
  keys.Push(Keystroke::Extended(scan::PageDown));
  keys.Push(Keystroke::Character(0));  // A raw 0 is a code of its own.
  keys.Push(Keystroke::Character('Q'));
  EXPECT_EQ(Drain(keys), (std::vector<int>{'a', 0, 81, 0, 'Q'}));
}

TEST(KeyBuffer, HalfReadTwoCodeKeyStillCountsAsWaiting) {
  KeyBuffer keys;
  keys.Push(Keystroke::Extended(scan::F1));
  EXPECT_EQ(keys.TakeCode(), 0);
  // A program that polls between the two reads must still be told that 59 is waiting, or it would
  // take the 0 for a complete key.
  EXPECT_TRUE(keys.HasCode());
  EXPECT_EQ(keys.TakeCode(), 59);
  EXPECT_FALSE(keys.HasCode());
}

TEST(KeyBuffer, AFloodKeepsTheFirstKeystrokesAndNeverSplitsATwoCodeKey) {
  KeyBuffer keys;
  for (int i = 0; i < 1000; ++i) {
    keys.Push(i % 2 ? Keystroke::Extended(static_cast<std::uint8_t>(i % 100)) : Keystroke::Character('x'));
  }
  EXPECT_EQ(keys.Keystrokes(), KeyBuffer::Capacity);
  EXPECT_GE(KeyBuffer::Capacity, 15u);
  const std::vector<int> codes = Drain(keys);
  // Every second keystroke kept has two codes, so each pair gives three: a capacity of 32 gives 16
  // * 3 = 48.
  ASSERT_EQ(codes.size(), KeyBuffer::Capacity / 2 * 3);
  for (std::size_t i = 0, key = 0; i < codes.size(); ++key) {
    if (key % 2 == 0) {
      EXPECT_EQ(codes[i], 'x');
      i += 1;
    } else {
      EXPECT_EQ(codes[i], 0);
      // The scan codes follow the push counter, so they match only if the earliest keystrokes were
      // kept. Dropping the oldest instead would shift them.
      EXPECT_EQ(codes[i + 1], static_cast<int>(key % 100));
      i += 2;
    }
  }
}

TEST(KeyBuffer, FullBufferRefusesAKeystrokeWhole) {
  KeyBuffer keys;
  for (std::size_t i = 0; i < KeyBuffer::Capacity; ++i) ASSERT_TRUE(keys.Push(Keystroke::Character('a')));
  EXPECT_FALSE(keys.Push(Keystroke::Extended(scan::Up)));
  // One read frees a whole place, since each key held has a single code. The two-code key then
  // fits in that one place.
  keys.TakeCode();
  EXPECT_TRUE(keys.Push(Keystroke::Extended(scan::Up)));
}

// Keys typed ahead during a long effect wait for the program, up to 32 of them, as the README
// promises; two-code keys count once.
TEST(KeyBuffer, ThirtyTwoKeystrokesWaitAndTheNextIsDropped) {
  KeyBuffer keys;
  for (int i = 0; i < 32; ++i) {
    ASSERT_TRUE(keys.Push(i % 2 ? Keystroke::Extended(scan::F1) : Keystroke::Character('a'))) << "keystroke " << i;
  }
  EXPECT_FALSE(keys.Push(Keystroke::Character('b')));
  EXPECT_EQ(Drain(keys).size(), 48u);
}

TEST(KeyBuffer, ClearDropsEverythingIncludingAPendingScanCode) {
  KeyBuffer keys;
  keys.Push(Keystroke::Extended(scan::Home));
  keys.Push(Keystroke::Character('b'));
  // This takes only the 0 of Home, so Clear has both a half-read key and a whole one to drop.
  keys.TakeCode();
  keys.Clear();
  EXPECT_FALSE(keys.HasCode());
}

}  // namespace
}  // namespace platform
