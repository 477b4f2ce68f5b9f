// The CPU a running process has spent, for the benches that measure the real program.
#pragma once

#include <sys/types.h>  // Required for: pid_t

namespace testing_support {

double CpuSeconds(pid_t pid);  // All its threads, user and system, from /proc/PID/stat; 0 once it is gone.

}  // namespace testing_support
