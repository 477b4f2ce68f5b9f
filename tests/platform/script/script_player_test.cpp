// The script's timeline: actions at their virtual time, pauses, waits, the end.
#include "platform/script/script_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Plays parsed scripts against a made-up clock and records what reaches the target. RunDue hands
// the actions that are due to the ScriptTarget, NextDue tells when to call again, and SatisfyWait
// releases a wait. The tests pass the time in themselves, so nothing sleeps and the due times can
// be checked to the nanosecond.
class RecordingTarget : public ScriptTarget {
 public:
  // Extended keys are recorded as negative scan codes, so that <PgDn>, "key -81", cannot be
  // mistaken for the character with code 81.
  void ScriptKey(Keystroke key) override { events.push_back("key " + std::to_string(key.extended ? -key.scan : key.code)); }
  void ScriptBreak() override { events.push_back("break"); }
  void ScriptShot(const std::string& path) override { events.push_back("shot " + path); }
  std::vector<std::string> events;
};

constexpr VirtualNanos Ms = NanosPerMilli;

TEST(ScriptPlayer, KeysWithoutPausesArriveAtOnce) {
  ScriptPlayer player(ParseScript("a b <PgDn>"));
  RecordingTarget target;
  player.RunDue(0, target);
  EXPECT_EQ(target.events, (std::vector<std::string>{"key 97", "key 98", "key -81"}));
  EXPECT_TRUE(player.Finished());
  EXPECT_EQ(player.NextDue(0), Forever);
}

TEST(ScriptPlayer, PausesDelayTheActionsAfterThem) {
  ScriptPlayer player(ParseScript("a +100 b +50 shot:x.png"));
  RecordingTarget target;
  player.RunDue(0, target);
  EXPECT_EQ(target.events, (std::vector<std::string>{"key 97"}));
  EXPECT_EQ(player.NextDue(0), 100 * Ms);
  // One nanosecond early is still too early.
  player.RunDue(100 * Ms - 1, target);
  EXPECT_EQ(target.events.size(), 1u);
  player.RunDue(120 * Ms, target);
  EXPECT_EQ(target.events.back(), "key 98");
  // A pause counts from the time the action before it was due, not from when it ran: b was due at
  // 100 and ran at 120, yet the shot is due at 150.
  EXPECT_EQ(player.NextDue(120 * Ms), 150 * Ms);
  player.RunDue(10'000 * Ms, target);
  EXPECT_EQ(target.events.back(), "shot x.png");
}

TEST(ScriptPlayer, WaitHoldsUntilAKeyRequestAndRestartsTheTimelineThere) {
  ScriptPlayer player(ParseScript("wait shot:a.png +10 q"));
  RecordingTarget target;
  player.RunDue(5 * Ms, target);
  EXPECT_TRUE(target.events.empty());
  EXPECT_TRUE(player.WaitArmed(5 * Ms));
  EXPECT_EQ(player.NextDue(5 * Ms), Forever);  // Only a key request moves it on.
  player.SatisfyWait(700 * Ms);
  player.RunDue(700 * Ms, target);
  EXPECT_EQ(target.events, (std::vector<std::string>{"shot a.png"}));
  // The pause counts from the release at 700, not from the start of the script.
  EXPECT_EQ(player.NextDue(700 * Ms), 710 * Ms);
  player.RunDue(710 * Ms, target);
  EXPECT_EQ(target.events.back(), "key 113");
}

TEST(ScriptPlayer, AWaitAfterAPauseIsNotArmedBeforeThePauseEnds) {
  ScriptPlayer player(ParseScript("+100 wait x"));
  RecordingTarget target;
  player.RunDue(0, target);
  EXPECT_FALSE(player.WaitArmed(50 * Ms));
  EXPECT_EQ(player.NextDue(50 * Ms), 100 * Ms);
  player.SatisfyWait(50 * Ms);  // Too early: ignored.
  EXPECT_FALSE(player.Finished());
  // The early SatisfyWait used nothing up, so the wait still arms when its pause ends.
  EXPECT_TRUE(player.WaitArmed(100 * Ms));
}

}  // namespace
}  // namespace platform
