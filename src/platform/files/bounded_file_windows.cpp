// A read loop over one file, opened by its wide name, that stops one byte past the bound.
#include "platform/files/bounded_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <filesystem>
#include <memory>

#include "platform/files/path_text.h"

namespace platform {
namespace {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<std::string> ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string& why) {
  const std::filesystem::path name = PathFromUtf8(path);
  std::error_code error;
  // Windows refuses to open a directory as a file with "Permission denied": asked first.
  if (std::filesystem::is_directory(name, error)) {
    why = "it is a directory";
    return std::nullopt;
  }
  const std::unique_ptr<std::FILE, CloseFile> file(_wfopen(name.c_str(), L"rb"));
  if (!file) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  std::string text(maxBytes + 1, '\0');
  std::size_t size = 0;
  errno = 0;
  while (size < text.size()) {
    const std::size_t got = std::fread(text.data() + size, 1, text.size() - size, file.get());
    size += got;
    if (got == 0) break;
  }
  if (std::ferror(file.get())) {
    why = std::strerror(errno != 0 ? errno : EIO);
    return std::nullopt;
  }
  return detail::KeepWithinBound(std::move(text), size, maxBytes, why);
}

}  // namespace platform
