// Temporary file, then rename: the final name holds either its old content or the whole new file.
// Where the final name is no file to replace (a device, a pipe, one of the process's own
// descriptors), the content goes straight to it, through writes that never block for good: they
// wait for the reader, but give up soon once the program has been told to end.
#include "platform/files/output_file.h"

#include <fcntl.h>  // Required for: open(), O_CLOEXEC
#include <poll.h>  // Required for: poll()
#include <sys/socket.h>  // Required for: send()
#include <sys/stat.h>  // Required for: fstat(), fchmod(), umask()
#include <unistd.h>  // Required for: close(), unlink(), write()
#if defined(__linux__)
#include <sys/vfs.h>  // Required for: statfs()
#endif

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/display/quit_signals.h"
#include "platform/files/stream_close.h"
#include "platform/files/temporary_names.h"
#include "platform/text/quote_value.h"

namespace platform {

// The descriptor of a direct target, and whether a write to it was given up.
struct OutputFile::DirectSink {
  int descriptor = -1;
  bool socket = false;  // Written with send(), which can be told not to wait.
  bool cutShort = false;
  std::optional<std::chrono::steady_clock::time_point> giveUpAt;
};

namespace {

// How often a wait for a reader looks whether the program has been told to end, and how long
// after that it still waits: a reader that is merely slow gets the end of the file.
constexpr auto QuitCheckInterval = std::chrono::milliseconds(50);
constexpr auto GraceAfterQuit = std::chrono::milliseconds(250);
constexpr int MaxLinks = 40;  // As the kernel follows at most.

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

// "/dev/stdout", "/dev/fd/3", "/proc/self/fd/3": a name for one of this process's descriptors.
std::optional<int> DescriptorNamed(const std::filesystem::path& absolute) {
  const std::string text = absolute.lexically_normal().string();
  if (text == "/dev/stdin") return 0;
  if (text == "/dev/stdout") return 1;
  if (text == "/dev/stderr") return 2;
  const std::string own = "/proc/" + std::to_string(getpid()) + "/fd/";
  for (const std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
                                        std::string_view("/proc/thread-self/fd/"), std::string_view(own)}) {
    if (!text.starts_with(prefix)) continue;
    const std::string_view number = std::string_view(text).substr(prefix.size());
    int descriptor = -1;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), descriptor);
    if (error == std::errc() && end == number.data() + number.size() && !number.empty()) return descriptor;
  }
  return std::nullopt;
}

// The descriptor that `path` or a link on its way names, if any: "/dev/stdout", a link of the
// user's to it, or to "/proc/self/fd/1". Such a name reaches whatever the descriptor holds, and
// the file there is the shell's to have opened, not ours to replace.
std::optional<int> DescriptorReached(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::path current = std::filesystem::absolute(path, ignored);
  for (int link = 0; link <= MaxLinks && !current.empty(); ++link) {
    if (const std::optional<int> descriptor = DescriptorNamed(current)) return descriptor;
    struct stat status {};
    if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return std::nullopt;
    std::array<char, 4096> target{};
    const ssize_t length = readlink(current.c_str(), target.data(), target.size() - 1);
    if (length <= 0) return std::nullopt;
    const std::filesystem::path next(std::string(target.data(), static_cast<std::size_t>(length)));
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return std::nullopt;
}

// A file of the kernel's (/proc, /sys): a rename beside it cannot work and makes no sense.
bool OnKernelFileSystem(const std::filesystem::path& path) {
#if defined(__linux__)
  constexpr long ProcMagic = 0x9fa0, SysfsMagic = 0x62656572;
  struct statfs status {};
  if (statfs(path.c_str(), &status) != 0) return false;
  return static_cast<long>(status.f_type) == ProcMagic || static_cast<long>(status.f_type) == SysfsMagic;
#else
  (void)path;
  return false;
#endif
}

bool WaitForWrite(int descriptor, OutputFile::DirectSink& sink) {
  const auto now = std::chrono::steady_clock::now();
  if (!sink.giveUpAt && QuitSignals::Arrived()) sink.giveUpAt = now + GraceAfterQuit;
  if (sink.giveUpAt && now >= *sink.giveUpAt) return false;
  pollfd out{descriptor, POLLOUT, 0};
  poll(&out, 1, static_cast<int>(QuitCheckInterval.count()));
  return true;
}

// fopencookie's writer: everything written, or a short count and errno. A full pipe or
// terminal is waited for, in slices, until it takes more or the program has been told to end.
ssize_t WriteDirect(void* cookie, const char* bytes, std::size_t size) {
  auto& sink = *static_cast<OutputFile::DirectSink*>(cookie);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t written = sink.socket ? send(sink.descriptor, bytes + done, size - done, MSG_DONTWAIT | MSG_NOSIGNAL)
                                        : write(sink.descriptor, bytes + done, size - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitForWrite(sink.descriptor, sink)) {
        sink.cutShort = true;
        errno = ECANCELED;
        break;
      }
    } else if (!(written < 0 && errno == EINTR)) {
      break;
    }
  }
  if (done == size) return static_cast<ssize_t>(done);
  return done > 0 ? static_cast<ssize_t>(done) : -1;
}

int CloseDirect(void* cookie) { return close(static_cast<OutputFile::DirectSink*>(cookie)->descriptor); }

// Opens a device or a named pipe for writes that do not wait. A pipe without a reader yet is
// waited for, as a shell's redirection waits, until one comes or the program is told to end.
int OpenDirect(const std::filesystem::path& path) {
  for (;;) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor >= 0 || errno != ENXIO) return descriptor;
    if (QuitSignals::Arrived()) {
      errno = ECANCELED;
      return -1;
    }
    std::this_thread::sleep_for(QuitCheckInterval);
  }
}

// This process's descriptor `number`, as a descriptor of our own: a regular file shares the
// shell's (its offset and O_APPEND with it); anything else is opened again through /proc, so that
// its writes may be made not to wait without changing how the shell's descriptor behaves.
int OwnDescriptor(int number, bool& socket) {
  struct stat status {};
  if (fstat(number, &status) != 0) return -1;
  socket = S_ISSOCK(status.st_mode);
  if (!S_ISREG(status.st_mode) && !socket) {
    const std::string name = "/proc/self/fd/" + std::to_string(number);
    const int reopened = open(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (reopened >= 0) return reopened;
  }
  return fcntl(number, F_DUPFD_CLOEXEC, 3);
}

}  // namespace

void OutputFile::Protect(const std::filesystem::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) ProtectedFiles().push_back({status.st_dev, status.st_ino});
}

OutputFile::OutputFile(std::filesystem::path path, std::filesystem::path temporary, std::FILE* stream,
                       std::string failure, std::unique_ptr<DirectSink> direct)
    : path_(std::move(path)),
      temporary_(std::move(temporary)),
      stream_(stream),
      failure_(std::move(failure)),
      direct_(std::move(direct)) {
  if (!temporary_.empty()) RememberTemporary(temporary_.c_str());
}

std::unique_ptr<OutputFile> OutputFile::Create(const std::filesystem::path& path, std::string_view failure,
                                               std::string& error) {
  const std::string shown = std::string(failure) + " " + QuoteValue(path.string()) + ": ";
  if (IsProtected(path)) {
    error = shown + "the run reads from that file";
    return nullptr;
  }
  const std::optional<int> descriptor = DescriptorReached(path);
  struct stat status {};
  const bool exists = !descriptor && stat(path.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) {
    error = shown + std::strerror(EISDIR);
    return nullptr;
  }
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
  if (descriptor || (exists && !S_ISREG(status.st_mode)) || (exists && OnKernelFileSystem(directory))) {
    auto sink = std::make_unique<DirectSink>();
    const bool regular = exists && S_ISREG(status.st_mode);
    if (descriptor) {
      sink->descriptor = OwnDescriptor(*descriptor, sink->socket);
    } else if (regular) {
      sink->descriptor = open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    } else {
      sink->descriptor = OpenDirect(path);
    }
    if (sink->descriptor < 0) {
      error = shown + std::strerror(errno);
      return nullptr;
    }
    std::FILE* stream = fopencookie(sink.get(), "wb", {nullptr, WriteDirect, nullptr, CloseDirect});
    if (!stream) {
      error = shown + std::strerror(errno);
      close(sink->descriptor);
      return nullptr;
    }
    return std::unique_ptr<OutputFile>(new OutputFile(path, {}, stream, std::string(failure), std::move(sink)));
  }
  // A hidden name beside the final one: rename() needs both in one file system.
  std::string hidden = ".";  // Appended, not "." + name: GCC 12 warns falsely about that at -O3.
  hidden += path.filename().string();
  hidden += ".XXXXXX";
  std::string temporary = (directory / hidden).string();
  const int created = mkostemp(temporary.data(), O_CLOEXEC);
  if (created < 0) {
    error = shown + std::strerror(errno);
    return nullptr;
  }
  // mkostemp makes the file private; the final file gets the permissions a new file would get.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(created, 0666 & ~mask);
  std::FILE* stream = fdopen(created, "wb");
  if (!stream) {
    error = shown + std::strerror(errno);
    close(created);
    unlink(temporary.c_str());
    return nullptr;
  }
  return std::unique_ptr<OutputFile>(new OutputFile(path, std::move(temporary), stream, std::string(failure)));
}

OutputFile::~OutputFile() {
  if (stream_) {
    std::fclose(stream_);
    if (!temporary_.empty()) unlink(temporary_.c_str());
  }
  if (!temporary_.empty()) ForgetTemporary(temporary_.c_str());
}

bool OutputFile::CutShort() const { return direct_ && direct_->cutShort; }

std::string OutputFile::Failure(int code) const {
  return failure_ + " " + QuoteValue(path_.string()) + ": " + std::strerror(code);
}

bool OutputFile::Commit(std::string& error) {
  int code = 0;
  const bool finished = FlushAndClose(std::exchange(stream_, nullptr), code);
  if (temporary_.empty()) {
    if (finished) return true;
    error = Failure(code);
    return false;
  }
  // The final name is checked again: the driver or script file may have been linked there since.
  if (finished && IsProtected(path_)) {
    error = failure_ + " " + QuoteValue(path_.string()) + ": the run reads from that file";
  } else if (finished && std::rename(temporary_.c_str(), path_.c_str()) == 0) {
    return true;
  } else {
    if (finished) code = errno;
    error = Failure(code);
  }
  unlink(temporary_.c_str());
  return false;
}

}  // namespace platform
