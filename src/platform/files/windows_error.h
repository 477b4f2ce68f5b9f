// Windows reports why a file call failed as a system error code; the messages speak errno's
// language (strerror), as on every other system, so that a failure reads the same everywhere.
#pragma once

namespace platform {

// The errno value closest to a GetLastError() code; EIO for codes with no counterpart.
int ErrnoFromWindowsError(unsigned long code);

}  // namespace platform
