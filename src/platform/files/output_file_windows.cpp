// Temporary file, then MoveFileExW with MOVEFILE_REPLACE_EXISTING: the final name holds either its
// old content or the whole new file. Every name goes to the wide-character calls, so a path may
// hold any character the user's directories can.
#include "platform/files/output_file.h"

#include <fcntl.h>     // Required for: _O_CREAT, _O_EXCL, _O_BINARY
#include <io.h>        // Required for: _wopen(), _close()
#include <sys/stat.h>  // Required for: _S_IREAD, _S_IWRITE
#include <windows.h>   // Required for: CreateFileW(), GetFileInformationByHandle(), MoveFileExW()

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <utility>
#include <vector>

#include "platform/files/path_text.h"
#include "platform/files/stream_close.h"
#include "platform/files/windows_error.h"
#include "platform/text/quote_value.h"

namespace platform {
namespace {

// What stat's device and inode are on POSIX: the volume and the file's index on it.
struct FileIdentity {
  DWORD volume;
  DWORD indexHigh;
  DWORD indexLow;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file `path` names; the link itself rather than its target when
// `followLinks` is false.
bool IdentifyFile(const std::filesystem::path& path, bool followLinks, FileIdentity& identity) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  const HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = GetFileInformationByHandle(file, &information) != 0;
  CloseHandle(file);
  if (!known) return false;
  identity = {information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
  return true;
}

std::vector<FileIdentity>& ProtectedFiles() {
  static std::vector<FileIdentity> files;
  return files;
}

bool IsProtected(const std::filesystem::path& path) {
  FileIdentity identity{};
  if (!IdentifyFile(path, false, identity)) return false;  // Not there: nothing to overwrite.
  for (const FileIdentity& file : ProtectedFiles()) {
    if (file == identity) return true;
  }
  return false;
}

enum class FileKind { Missing, Directory, Regular, Device };

// What is at `path`, the target of a link: a device (NUL, CON, a pipe) shows only once opened.
FileKind KindOf(const std::filesystem::path& path) {
  const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FileKind::Missing;
  FileKind kind = FileKind::Device;
  if (GetFileType(file) == FILE_TYPE_DISK) {
    BY_HANDLE_FILE_INFORMATION information{};
    const bool directory = GetFileInformationByHandle(file, &information) &&
                           (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    kind = directory ? FileKind::Directory : FileKind::Regular;
  }
  CloseHandle(file);
  return kind;
}

// A name no other run is using at the moment: the process and a count tell runs and files apart.
std::wstring TemporarySuffix() {
  static unsigned counter = 0;
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  wchar_t suffix[48];
  std::swprintf(suffix, sizeof suffix / sizeof suffix[0], L".%lx%x%llx", GetCurrentProcessId(), ++counter,
                static_cast<unsigned long long>(now.QuadPart & 0xffffff));
  return suffix;
}

}  // namespace

void OutputFile::Protect(const std::filesystem::path& path) {
  FileIdentity identity{};
  if (IdentifyFile(path, true, identity)) ProtectedFiles().push_back(identity);
}

// Writes to a device here are the system's to bound: no sink of our own stands behind them.
struct OutputFile::DirectSink {};

OutputFile::OutputFile(std::filesystem::path path, std::filesystem::path temporary, std::FILE* stream,
                       std::string failure, std::unique_ptr<DirectSink> direct)
    : path_(std::move(path)),
      temporary_(std::move(temporary)),
      stream_(stream),
      failure_(std::move(failure)),
      direct_(std::move(direct)) {}

bool OutputFile::CutShort() const { return false; }

std::unique_ptr<OutputFile> OutputFile::Create(const std::filesystem::path& path, std::string_view failure,
                                               std::string& error) {
  const std::string shown = std::string(failure) + " " + QuoteValue(PathText(path)) + ": ";
  if (IsProtected(path)) {
    error = shown + "the run reads from that file";
    return nullptr;
  }
  const FileKind kind = KindOf(path);
  if (kind == FileKind::Directory) {
    error = shown + std::strerror(EISDIR);
    return nullptr;
  }
  // A device (NUL, CON, a named pipe) is written to, not replaced.
  if (kind == FileKind::Device) {
    std::FILE* stream = _wfopen(path.c_str(), L"wb");
    if (!stream) {
      error = shown + std::strerror(errno);
      return nullptr;
    }
    return std::unique_ptr<OutputFile>(new OutputFile(path, {}, stream, std::string(failure)));
  }
  // A name beside the final one: MoveFileExW replaces a file only within one volume.
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : L".";
  std::filesystem::path temporary;
  int descriptor = -1;
  for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
    temporary = directory / (L"." + path.filename().wstring() + TemporarySuffix());
    descriptor = _wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                        _S_IREAD | _S_IWRITE);
    if (descriptor < 0 && errno != EEXIST) break;
  }
  if (descriptor < 0) {
    error = shown + std::strerror(errno);
    return nullptr;
  }
  std::FILE* stream = _wfdopen(descriptor, L"wb");
  if (!stream) {
    error = shown + std::strerror(errno);
    _close(descriptor);
    _wunlink(temporary.c_str());
    return nullptr;
  }
  return std::unique_ptr<OutputFile>(new OutputFile(path, temporary, stream, std::string(failure)));
}

OutputFile::~OutputFile() {
  if (!stream_) return;
  std::fclose(stream_);
  if (!temporary_.empty()) _wunlink(temporary_.c_str());
}

std::string OutputFile::Failure(int code) const {
  return failure_ + " " + QuoteValue(PathText(path_)) + ": " + std::strerror(code);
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
    error = failure_ + " " + QuoteValue(PathText(path_)) + ": the run reads from that file";
  } else if (finished &&
             MoveFileExW(temporary_.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  } else {
    if (finished) code = ErrnoFromWindowsError(GetLastError());
    error = Failure(code);
  }
  _wunlink(temporary_.c_str());
  return false;
}

}  // namespace platform
