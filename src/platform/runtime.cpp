// The run-time calls, traced.
#include "platform/runtime.h"

#include "platform/platform.h"
#include "platform/traced.h"

using platform::ActivePlatform;
using platform::Platform;
using platform::TraceLine;
using platform::Traced;

namespace {

[[gnu::noinline, gnu::cold]] int RandomCarefully(Platform& p, int range) {
  p.Spend(platform::Operation::Random, 0);
  const int value = p.Generator().Below(range);
  Traced(p, [=] { return TraceLine("Random").Int(range).Result(value); });
  return value;
}

[[gnu::noinline, gnu::cold]] int CheckpointThenGive(Platform& p, int value) {
  p.CheckpointIfDue();
  return value;
}

}  // namespace

// The effects draw several numbers a pixel. The common way draws, then charges: the checkpoint
// never touches the generator, so it may come after the draw, and the function needs no frame.
int Random(int range) {
  Platform& p = ActivePlatform();
  if (p.Careful()) [[unlikely]] return RandomCarefully(p, range);
  const int value = p.Generator().Below(range);
  if (p.Charge(platform::Operation::Random, 0)) [[unlikely]] return CheckpointThenGive(p, value);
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
