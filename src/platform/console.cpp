// The console calls, traced.
#include "platform/console.h"

#include "platform/platform.h"
#include "platform/runtime_exit.h"

using platform::ActivePlatform;
using platform::Platform;
using platform::TraceLine;

unsigned char ReadKey() {
  Platform& p = ActivePlatform();
  try {
    const unsigned char code = p.ReadKey();
    if (p.Tracing()) p.TraceCall(TraceLine("ReadKey").Result(code));
    return code;
  } catch (const platform::ProgramExit&) {
    if (p.Tracing()) p.TraceCall(TraceLine("ReadKey"));  // The read that ended the program.
    p.CallTrace().Flush();
    throw;
  }
}

bool KeyPressed() {
  Platform& p = ActivePlatform();
  const bool waiting = p.KeyPressed();
  if (p.Tracing()) p.TraceCall(TraceLine("KeyPressed").Result(waiting ? 1 : 0));
  return waiting;
}

void Delay(int milliseconds) {
  Platform& p = ActivePlatform();
  if (p.Tracing()) p.TraceCall(TraceLine("Delay").Int(milliseconds));
  p.Delay(milliseconds);
}
