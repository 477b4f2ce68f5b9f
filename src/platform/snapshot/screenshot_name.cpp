// Exclusive creation decides the number: a name another run took first is simply skipped.
#include "platform/snapshot/screenshot_name.h"

#include <fcntl.h>   // Required for: open(), O_CREAT, O_EXCL
#include <unistd.h>  // Required for: close()

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

std::optional<std::filesystem::path> ReserveScreenshotPath(const std::filesystem::path& directory, std::string& error) {
  for (int number = 1; number <= MaxScreenshotNumber; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "dromb-%04d.png", number);
    const std::filesystem::path path = directory / name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) {
      error = "cannot save a screenshot in '" + directory.string() + "': " + std::strerror(errno);
      return std::nullopt;
    }
  }
  error = "cannot save a screenshot in '" + directory.string() + "': every name up to dromb-" +
          std::to_string(MaxScreenshotNumber) + ".png is taken";
  return std::nullopt;
}

}  // namespace platform
