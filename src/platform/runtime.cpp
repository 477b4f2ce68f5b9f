// The run-time calls, traced.
#include "platform/runtime.h"

#include "platform/platform.h"
#include "platform/traced.h"

using platform::ActivePlatform;
using platform::Platform;
using platform::TraceLine;
using platform::Traced;

// Forwards each call to the active platform and hands Traced a callback that builds its trace
// line.
int Random(int range) {
  Platform& p = ActivePlatform();
  const int value = p.Random(range);
  Traced(p, [=] { return TraceLine("Random").Int(range).Result(value); });
  return value;
}

void Randomize() {
  Platform& p = ActivePlatform();
  Traced(p, [] { return TraceLine("Randomize"); });
  p.Randomize();
}

void Halt(int exitCode) {
  Platform& p = ActivePlatform();
  // Tracing comes first because the halt below does not return, so nothing after it would run.
  Traced(p, [=] { return TraceLine("Halt").Int(exitCode); });
  p.Halt(exitCode);
}
