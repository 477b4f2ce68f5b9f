// How the API calls write their trace lines: built only when tracing is on, out of the hot path.
#pragma once

#include "platform/platform.h"

namespace platform {

// Builds and writes the trace line, out of line: inlined, its string handling would make every
// call save registers and set up a frame even with tracing off.
template <typename MakeLine>
[[gnu::noinline, gnu::cold]] void WriteTrace(Platform& p, MakeLine makeLine) {
  p.TraceCall(makeLine());
}

// Writes the line that `makeLine` builds, only when tracing is on.
template <typename MakeLine>
void Traced(Platform& p, MakeLine makeLine) {
  if (p.Tracing()) [[unlikely]] WriteTrace(p, makeLine);
}

}  // namespace platform
