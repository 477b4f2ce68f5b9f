// The run-time calls, traced.
#include "platform/runtime.h"

#include "platform/platform.h"

using platform::ActivePlatform;
using platform::Platform;
using platform::TraceLine;

int Random(int range) {
  Platform& p = ActivePlatform();
  const int value = p.Random(range);
  if (p.Tracing()) p.TraceCall(TraceLine("Random").Int(range).Result(value));
  return value;
}

void Randomize() {
  Platform& p = ActivePlatform();
  if (p.Tracing()) p.TraceCall(TraceLine("Randomize"));
  p.Randomize();
}

void Halt(int exitCode) {
  Platform& p = ActivePlatform();
  if (p.Tracing()) p.TraceCall(TraceLine("Halt").Int(exitCode));
  p.Halt(exitCode);
}
