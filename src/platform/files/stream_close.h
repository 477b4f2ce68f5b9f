// The last step of writing through a C stream, the same on every system.
#pragma once

#include <cerrno>
#include <cstdio>

namespace platform {

// Flushes and closes `stream`: true when every byte reached the file; else false, with `code` the
// errno of the step that failed (EIO where the library gave none).
inline bool FlushAndClose(std::FILE* stream, int& code) {
  errno = 0;
  const bool written = std::fflush(stream) == 0 && !std::ferror(stream);
  code = errno != 0 ? errno : EIO;
  const bool closed = std::fclose(stream) == 0;
  if (written && !closed) code = errno;
  return written && closed;
}

}  // namespace platform
