// CREATE_NEW makes the existence check and the creation one step.
#include "platform/files/new_file.h"

#include <windows.h>  // Required for: CreateFileW()

#include "platform/files/windows_error.h"

namespace platform {

int CreateNewFile(const std::filesystem::path& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ErrnoFromWindowsError(GetLastError());
  CloseHandle(file);
  return 0;
}

}  // namespace platform
