// Descriptors 0 to 2 always open. Windows has no SIGPIPE: a write to a pipe whose reader has gone
// fails with an error and never ends the program.
#include "platform/files/standard_streams.h"

#include <fcntl.h>  // Required for: _O_RDONLY, _O_WRONLY
#include <io.h>     // Required for: _get_osfhandle(), _wopen(), _dup2()

namespace platform {

void PrepareStandardStreams() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    // A process started without a console or with a stream closed has no handle there.
    if (_get_osfhandle(descriptor) >= 0) continue;
    const int opened = _wopen(L"NUL", descriptor == 0 ? _O_RDONLY : _O_WRONLY);
    if (opened >= 0 && opened != descriptor) {
      _dup2(opened, descriptor);
      _close(opened);
    }
  }
}

}  // namespace platform
