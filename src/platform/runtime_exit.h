// How the program ends: Halt, the guard and the break request unwind to the entry with a code.
#pragma once

namespace platform {

// Thrown to end the program; the entry catches it, shuts the platform down and exits with `code`.
// It derives from nothing so that no handler for ordinary errors can swallow it.
struct ProgramExit {
  int code;
};

}  // namespace platform
