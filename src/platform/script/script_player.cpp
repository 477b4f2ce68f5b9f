// The script's timeline: pauses move a cursor forward, waits hold it until a key request.
#include "platform/script/script_player.h"

namespace platform {

void ScriptPlayer::RunDue(VirtualNanos now, ScriptTarget& target) {
  while (next_ < actions_.size()) {
    const ScriptAction& action = actions_[next_];
    if (action.kind == ScriptAction::Kind::Advance) {
      cursor_ += action.advance;
      MoveOn();
      continue;
    }
    if (action.kind == ScriptAction::Kind::Wait || cursor_ > now) return;
    MoveOn();  // Before acting: a snapshot that fails ends the run with the action used up.
    switch (action.kind) {
      case ScriptAction::Kind::Key: target.ScriptKey(action.key); break;
      case ScriptAction::Kind::Break: target.ScriptBreak(); break;
      case ScriptAction::Kind::Shot: target.ScriptShot(action.path); break;
      default: break;
    }
  }
}

VirtualNanos ScriptPlayer::NextDue(VirtualNanos now) const {
  VirtualNanos due = cursor_;
  for (std::size_t i = next_; i < actions_.size(); ++i) {
    if (actions_[i].kind == ScriptAction::Kind::Wait) return due <= now ? Forever : due;
    if (actions_[i].kind != ScriptAction::Kind::Advance) return due;
    due += actions_[i].advance;
  }
  return Forever;
}

void ScriptPlayer::SatisfyWait(VirtualNanos now) {
  if (!WaitArmed(now)) return;
  MoveOn();
  cursor_ = now;
}

void ScriptPlayer::MoveOn() {
  ++next_;
  nextIsWait_ = next_ < actions_.size() && actions_[next_].kind == ScriptAction::Kind::Wait;
}

}  // namespace platform
