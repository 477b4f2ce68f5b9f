// Temporary file, then rename: the final name holds either its old content or the whole new file.
#include "platform/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/text/quote_value.h"

namespace platform {
namespace {

struct FileIdentity {
  dev_t device;
  ino_t inode;
};

std::vector<FileIdentity>& ProtectedFiles() {
  static std::vector<FileIdentity> files;
  return files;
}

bool IsProtected(const std::filesystem::path& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return false;  // Not there: nothing to overwrite.
  for (const FileIdentity& file : ProtectedFiles()) {
    if (file.device == status.st_dev && file.inode == status.st_ino) return true;
  }
  return false;
}

}  // namespace

void OutputFile::Protect(const std::filesystem::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) ProtectedFiles().push_back({status.st_dev, status.st_ino});
}

OutputFile::OutputFile(std::filesystem::path path, std::filesystem::path temporary, std::FILE* stream,
                       std::string failure)
    : path_(std::move(path)), temporary_(std::move(temporary)), stream_(stream), failure_(std::move(failure)) {}

std::unique_ptr<OutputFile> OutputFile::Create(const std::filesystem::path& path, std::string_view failure,
                                               std::string& error) {
  const std::string shown = std::string(failure) + " " + QuoteValue(path.string()) + ": ";
  if (IsProtected(path)) {
    error = shown + "the run reads from that file";
    return nullptr;
  }
  struct stat status {};
  const bool exists = stat(path.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) {
    error = shown + std::strerror(EISDIR);
    return nullptr;
  }
  if (exists && !S_ISREG(status.st_mode)) {
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    if (!stream) {
      error = shown + std::strerror(errno);
      return nullptr;
    }
    return std::unique_ptr<OutputFile>(new OutputFile(path, {}, stream, std::string(failure)));
  }
  // A hidden name beside the final one: rename() needs both in one file system.
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
  std::string hidden = ".";  // Appended, not "." + name: GCC 12 warns falsely about that at -O3.
  hidden += path.filename().string();
  hidden += ".XXXXXX";
  std::string temporary = (directory / hidden).string();
  const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) {
    error = shown + std::strerror(errno);
    return nullptr;
  }
  // mkostemp makes the file private; the final file gets the permissions a new file would get.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(descriptor, 0666 & ~mask);
  std::FILE* stream = fdopen(descriptor, "wb");
  if (!stream) {
    error = shown + std::strerror(errno);
    close(descriptor);
    unlink(temporary.c_str());
    return nullptr;
  }
  return std::unique_ptr<OutputFile>(new OutputFile(path, temporary, stream, std::string(failure)));
}

OutputFile::~OutputFile() {
  if (!stream_) return;
  std::fclose(stream_);
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

std::string OutputFile::Failure(int code) const {
  return failure_ + " " + QuoteValue(path_.string()) + ": " + std::strerror(code);
}

bool OutputFile::Commit(std::string& error) {
  std::FILE* stream = std::exchange(stream_, nullptr);
  errno = 0;
  const bool written = std::fflush(stream) == 0 && !std::ferror(stream);
  int code = errno != 0 ? errno : EIO;
  const bool closed = std::fclose(stream) == 0;
  if (written && !closed) code = errno;
  if (temporary_.empty()) {
    if (written && closed) return true;
    error = Failure(code);
    return false;
  }
  // The final name is checked again: the driver or script file may have been linked there since.
  if (written && closed && IsProtected(path_)) {
    error = failure_ + " " + QuoteValue(path_.string()) + ": the run reads from that file";
  } else if (written && closed && std::rename(temporary_.c_str(), path_.c_str()) == 0) {
    return true;
  } else {
    if (written && closed) code = errno;
    error = Failure(code);
  }
  unlink(temporary_.c_str());
  return false;
}

}  // namespace platform
