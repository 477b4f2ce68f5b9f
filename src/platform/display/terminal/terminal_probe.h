// Asks the terminal what it can draw, and tells its answers from the keys typed meanwhile; later it
// takes out the answers to the queries that pace the frames and follow resizes.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/display/front_end.h"
#include "platform/display/terminal/probe_reply_parser.h"
#include "platform/display/terminal/terminal_writer.h"

namespace platform {

// Every terminal answers sooner than this.
inline constexpr auto ProbeTimeout = std::chrono::seconds(1);

// The queries go out once; the caller reads the terminal until the answers are in or the time is
// up. The answers never reach the program as keys: those that come late, from a terminal slower
// than the wait, are still taken out, and so are the answers to the queries sent later.
class TerminalProbe {
 public:
  explicit TerminalProbe(TerminalWriter& writer, WallClockReader now = &WallClock::now)
      : writer_(writer), now_(now) {}

  // Sends `queries` (all of them, or the device attributes alone where the mode needs no other
  // answer); the answers are awaited for ProbeTimeout from now.
  void Ask(std::string_view queries = ProbeQueries);
  bool Awaiting() const;  // Asked, the answers not all in, and still within the time.
  WallClock::time_point Deadline() const { return deadline_; }

  // Takes the terminal's answers out of `bytes`, in order and across reads; every other byte, a
  // key, is appended to `keyBytes`. Before Ask all bytes are keys.
  void Filter(std::string_view bytes, std::string& keyBytes);
  bool Holding() const { return filtering_ && replies_.Waiting(); }  // Bytes that may begin an answer.
  void GiveUpHeld(std::string& keyBytes);  // No byte came in time: the held ones were keys after all.

  // What the terminal said; a sixel geometry asked later replaces the one it said first.
  const TerminalAbilities& Abilities() const { return replies_.Abilities(); }
  // Device attributes answered after the start-up answers, counted since the last call: each says
  // that the terminal has drawn everything written before its query.
  int TakeLaterAnswers() { return replies_.TakeLaterAnswers(); }

 private:
  TerminalWriter& writer_;
  WallClockReader now_;
  ProbeReplyParser replies_;
  bool filtering_ = false;  // Answers may still come: bytes go through `replies_` first.
  WallClock::time_point deadline_{};
};

}  // namespace platform
