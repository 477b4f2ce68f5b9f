// On Windows a process has a desktop when its window station is the interactive one (a service's
// is not). The Windows build has no terminal front end, so `auto` never picks one.
#include "platform/display/front_end_presence.h"

#include <windows.h>  // Required for: GetProcessWindowStation(), GetUserObjectInformationW()

namespace platform {

bool DesktopAvailable() {
  USEROBJECTFLAGS flags{};
  const HWINSTA station = GetProcessWindowStation();
  if (!station || !GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr)) return true;
  return (flags.dwFlags & WSF_VISIBLE) != 0;
}

bool TerminalAvailable() { return false; }

}  // namespace platform
