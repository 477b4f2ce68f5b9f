// Descriptors 0 to 2 always open, SIGPIPE and SIGXFSZ ignored.
#include "platform/files/standard_streams.h"

#include <fcntl.h>   // Required for: fcntl(), open()
#include <unistd.h>  // Required for: dup2(), close()

#include <cerrno>
#include <csignal>

namespace platform {

void PrepareStandardStreams() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    // open() takes the lowest free descriptor: this one, since those below it are open.
    const int opened = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != descriptor) {
      dup2(opened, descriptor);
      close(opened);
    }
  }
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace platform
