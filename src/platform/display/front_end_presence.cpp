// On POSIX systems the environment names the desktop, and a terminal is a tty.
#include "platform/display/front_end_presence.h"

#include <unistd.h>  // Required for: isatty()

#include <cstdlib>
#include <initializer_list>

namespace platform {

bool DesktopAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

bool TerminalAvailable() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

}  // namespace platform
