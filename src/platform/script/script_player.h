// Plays a parsed script against the virtual clock.
#pragma once

#include <string>
#include <vector>

#include "platform/script/script.h"

namespace platform {

// What the script acts upon.
class ScriptTarget {
 public:
  virtual ~ScriptTarget() = default;
  virtual void ScriptKey(Keystroke key) = 0;
  virtual void ScriptBreak() = 0;
  virtual void ScriptShot(const std::string& path) = 0;
};

class ScriptPlayer {
 public:
  ScriptPlayer() = default;
  explicit ScriptPlayer(std::vector<ScriptAction> actions)
      : actions_(std::move(actions)),
        count_(actions_.size()),
        nextIsWait_(!actions_.empty() && actions_[0].kind == ScriptAction::Kind::Wait) {}

  // Carries out, in order, every action due by `now`; stops at a wait not yet satisfied.
  void RunDue(VirtualNanos now, ScriptTarget& target);

  // When the next action falls due; Forever when the script is finished or the next action is a
  // wait whose time has come (a key request, not the clock, moves it on).
  VirtualNanos NextDue(VirtualNanos now) const;

  // True when the next action is a wait whose time has come: the next key request satisfies it.
  // Inline: a polling effect asks at every key check.
  bool WaitArmed(VirtualNanos now) const { return nextIsWait_ && cursor_ <= now; }
  void SatisfyWait(VirtualNanos now);  // The program asked for a key with none waiting.

  bool Finished() const { return next_ == count_; }

 private:
  void MoveOn();  // To the next action.

  std::vector<ScriptAction> actions_;
  std::size_t count_ = 0;  // actions_.size(), kept: a polling effect asks Finished at every key check.
  std::size_t next_ = 0;
  bool nextIsWait_ = false;  // The next action is a wait.
  VirtualNanos cursor_ = 0;  // The moment the next action may take effect.
};

}  // namespace platform
