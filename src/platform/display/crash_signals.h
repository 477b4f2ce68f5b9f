// What a crash must not leave behind (a raw terminal, hidden temporary files) is put right before
// the crash takes its course.
#pragma once

namespace platform {

using CrashCleanup = void (*)();  // Runs inside a signal handler: async-signal-safe calls only.

// Runs `cleanup` when a crash signal comes (SEGV, BUS, FPE, ILL, ABRT, TRAP, SYS: the program
// cannot go on from where it stopped), then lets the signal take the course it had before (a
// sanitizer's report, a core dump). The same cleanup registered twice runs once.
void RunOnCrash(CrashCleanup cleanup);

}  // namespace platform
