// The console calls, traced.
#include "platform/console.h"

#include "platform/platform.h"
#include "platform/runtime_exit.h"
#include "platform/traced.h"

using platform::ActivePlatform;
using platform::Platform;
using platform::TraceLine;
using platform::Traced;

unsigned char ReadKey() {
  Platform& p = ActivePlatform();
  try {
    // Traced after the call, since the line needs the code.
    const unsigned char code = p.ReadKey();
    Traced(p, [=] { return TraceLine("ReadKey").Result(code); });
    return code;
  } catch (const platform::ProgramExit&) {
    Traced(p, [] { return TraceLine("ReadKey"); });  // The read that ended the program.
    // Flushed before the exception goes on, so the trace ends with this read.
    p.CallTrace().Flush();
    throw;
  }
}

bool KeyPressed() {
  Platform& p = ActivePlatform();
  const bool waiting = p.KeyPressed();
  Traced(p, [=] { return TraceLine("KeyPressed").Result(waiting ? 1 : 0); });
  return waiting;
}

void Delay(int milliseconds) {
  Platform& p = ActivePlatform();
  // Traced before the wait: there is no result to record, and the line stands even if the wait
  // does not return normally.
  Traced(p, [=] { return TraceLine("Delay").Int(milliseconds); });
  p.Delay(milliseconds);
}
