// A read loop over one descriptor that stops one byte past the bound.
#include "platform/files/bounded_file.h"

#include <fcntl.h>     // Required for: open()
#include <sys/stat.h>  // Required for: fstat()
#include <unistd.h>    // Required for: read(), close()

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

std::optional<std::string> ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string& why) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  struct stat status {};
  if (fstat(file, &status) == 0 && S_ISDIR(status.st_mode)) {
    close(file);
    why = "it is a directory";
    return std::nullopt;
  }
  std::string text(maxBytes + 1, '\0');
  std::size_t size = 0;
  while (size < text.size()) {
    const ssize_t got = read(file, text.data() + size, text.size() - size);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      why = std::strerror(errno);
      close(file);
      return std::nullopt;
    }
    size += static_cast<std::size_t>(got);
  }
  close(file);
  return detail::KeepWithinBound(std::move(text), size, maxBytes, why);
}

}  // namespace platform
