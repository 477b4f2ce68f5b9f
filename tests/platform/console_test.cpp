// The console and run-time services: keys along the virtual timeline, the break, delays, Halt.
#include "platform/console.h"

#include <gtest/gtest.h>

#include "platform/graph.h"
#include "platform/runtime.h"
#include "support/test_platform.h"

namespace {

using testing_support::TestPlatform;
using testing_support::TestPlatformOptions;

constexpr platform::VirtualNanos Ms = platform::NanosPerMilli;

TEST(ReadKey, ReturnsScriptedKeysInOrderOneCodeAtATime) {
  // The function key is read as two codes, 0 and then 65, so these three keys take four reads. The
  // KeyPressed before the last read must leave 'Q' in place.
  TestPlatform test({.script = "a <F7> Q"});
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 65);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'Q');
}

TEST(ReadKey, WaitsUntilAKeyArrivesInVirtualTime) {
  TestPlatform test({.script = "+1500 x"});
  EXPECT_EQ(ReadKey(), 'x');
  // The wait itself moves the clock, to exactly the key's arrival time.
  EXPECT_EQ(test.Get().Clock().Now(), 1500 * Ms);
}

TEST(ReadKey, WhenTheScriptIsUsedUpTheRunEndsWithCode2) {
  TestPlatform test({.script = "a"});
  EXPECT_EQ(ReadKey(), 'a');
  // Run turns the end of the program into a return value, so the test survives it and can look at
  // the messages afterwards.
  EXPECT_EQ(test.Run([] { ReadKey(); }), 2);
  EXPECT_EQ(test.Errors(), "dromb-demo: the input script is used up and the program is waiting for a key\n");
  EXPECT_EQ(test.TextScreen(), "");
}

TEST(KeyPressed, AlsoEndsTheRunWhenTheScriptIsUsedUpAndNoKeyWaits) {
  TestPlatform test({.script = ""});
  // A program that only polls would otherwise loop for ever, as no key can come any more.
  EXPECT_EQ(test.Run([] { KeyPressed(); }), 2);
}

TEST(KeyPressed, TakesNothingAndSatisfiesAWait) {
  TestPlatform test({.script = "wait b"});
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'b');
}

TEST(Break, DiscardsPendingKeysEchoesCaretCAndEndsWith255) {
  TestPlatform test({.script = "a b <Ctrl-Break> c"});
  test.OpenGraphics();
  // At this point 'a' is already waiting, yet the read below ends the program instead of returning
  // it: the break goes ahead of keys typed earlier.
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(test.Run([] { ReadKey(); }), 255);
  EXPECT_EQ(test.TextScreen(), "^C\n");
  EXPECT_FALSE(test.Get().Keys().HasCode());
  EXPECT_FALSE(test.Get().GraphicsOpen()) << "the display is restored before the program ends";
}

TEST(Break, CountsAsAWaitingKeyForKeyPressed) {
  TestPlatform test({.script = "<Ctrl-Break>"});
  // A program that polls before reading thus gets to ReadKey, where the break takes effect;
  // KeyPressed itself does not end the run.
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(test.Run([] { ReadKey(); }), 255);
}

TEST(Delay, AdvancesVirtualTimeAndKeysArriveDuringIt) {
  TestPlatform test({.script = "+100 k"});
  const platform::VirtualNanos start = test.Get().Clock().Now();
  Delay(0);
  EXPECT_EQ(test.Get().Clock().Now(), start);
  Delay(-5);
  EXPECT_EQ(test.Get().Clock().Now(), start);
  // The key is due at 100 ms, so it is absent after 60 and present after 120. Its arrival does not
  // cut the second delay short.
  Delay(60);
  EXPECT_FALSE(test.Get().Keys().HasCode());
  Delay(60);
  EXPECT_EQ(test.Get().Clock().Now(), start + 120 * Ms);
  EXPECT_TRUE(test.Get().Keys().HasCode());
}

TEST(Random, IsRepeatableFromTheSeedAfterEveryRandomize) {
  TestPlatform test({.seed = 42});
  Randomize();
  // The two draws happen in the order written, since each declarator is finished before the next;
  // the repeat below must use the same order and ranges.
  const int a = Random(800), b = Random(600);
  Randomize();
  EXPECT_EQ(Random(800), a);
  EXPECT_EQ(Random(600), b);
  EXPECT_EQ(Random(0), 0);
  const std::vector<std::string> lines = test.TraceLines();
  EXPECT_EQ(lines[0], "Randomize");
  EXPECT_EQ(lines[1], "Random 800 -> " + std::to_string(a));
}

TEST(Halt, EndsTheProgramWithItsCode) {
  TestPlatform test;
  EXPECT_EQ(test.Run([] { Halt(3); }), 3);
  // Halt must be the last thing traced, so any traced call made while shutting down would fail
  // this.
  EXPECT_EQ(test.TraceLines().back(), "Halt 3");
}

}  // namespace
