// A fixed table of pointers that a signal handler can read without taking a lock or allocating.
#include "platform/files/temporary_names.h"

#include <unistd.h>  // Required for: unlink()

#include <array>
#include <atomic>
#include <cstdlib>

#include "platform/display/crash_signals.h"

namespace platform {
namespace {

// Each pointer is to a name that lives until it is taken out again.
std::array<std::atomic<const char*>, 16> temporaries{};

void RemoveTemporaries() {
  for (std::atomic<const char*>& slot : temporaries) {
    if (const char* name = slot.load()) unlink(name);
  }
}

}  // namespace

void RememberTemporary(const char* name) {
  static const bool guarded = [] {
    RunOnCrash(RemoveTemporaries);
    std::atexit(RemoveTemporaries);
    return true;
  }();
  (void)guarded;
  for (std::atomic<const char*>& slot : temporaries) {
    const char* expected = nullptr;
    if (slot.compare_exchange_strong(expected, name)) return;
  }
}

void ForgetTemporary(const char* name) {
  for (std::atomic<const char*>& slot : temporaries) {
    const char* expected = name;
    if (slot.compare_exchange_strong(expected, nullptr)) return;
  }
}

}  // namespace platform
