// Files of the run's own making that must not outlive it: removed on a crash signal and at exit()
// even when no destructor runs (a library that ends the process, a crash mid-write).
#pragma once

namespace platform {

// From now until ForgetTemporary, `name` is removed by a crash or an exit(). The text must live that
// long; at most 16 names are kept at a time (those beyond are left to their owner alone).
void RememberTemporary(const char* name);
void ForgetTemporary(const char* name);  // Its owner removed it, or made it the final file.

}  // namespace platform
