// O_EXCL makes the existence check and the creation one step.
#include "platform/files/new_file.h"

#include <fcntl.h>   // Required for: open(), O_CREAT, O_EXCL
#include <unistd.h>  // Required for: close()

#include <cerrno>

namespace platform {

int CreateNewFile(const std::filesystem::path& path) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) return errno;
  ::close(descriptor);
  return 0;
}

}  // namespace platform
