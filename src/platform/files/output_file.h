// Files the platform writes (trace, snapshots, recording): built under a temporary name in the same
// directory and renamed onto the final name only when complete, so that no partial file ever sits
// under that name, a symbolic link there is replaced rather than followed, and the files the run
// reads from are never overwritten. A final name that is no file to replace is written to
// directly: a device or a pipe (renaming onto it would replace the device, not write to it), a
// name for one of the process's descriptors such as /dev/stdout, or a link to either, whatever
// the descriptor holds; and a file of the kernel's, in /proc or /sys.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class OutputFile {
 public:
  // Creates the temporary file for `path`; null and a one-line reason ("FAILURE 'PATH': why",
  // e.g. "cannot record 'run.gif': Permission denied") if it cannot, or if `path` is a file the
  // run reads from. A pipe with no reader yet is waited for, until the program is told to end.
  static std::unique_ptr<OutputFile> Create(const std::filesystem::path& path, std::string_view failure,
                                            std::string& error);
  ~OutputFile();  // Without Commit(), removes the temporary file: nothing appears under the final name.
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::FILE* Stream() { return stream_; }  // Where the content goes.
  const std::filesystem::path& Path() const { return path_; }

  // Flushes and closes the stream and renames it into place; false and a one-line reason (the
  // OS's) if any of that fails, and then the temporary file is removed.
  [[nodiscard]] bool Commit(std::string& error);

  // A write to a direct target was given up (errno ECANCELED) because its reader took nothing
  // more while the program was ending: the file ends where it got, and that is no failure.
  bool CutShort() const;

  // A one-line message for a failed write with errno `code`.
  std::string Failure(int code) const;

  // A file the run reads from (the driver file, the script file): never a final name.
  static void Protect(const std::filesystem::path& path);

  struct DirectSink;  // The descriptor behind a direct target's stream.

 private:
  OutputFile(std::filesystem::path path, std::filesystem::path temporary, std::FILE* stream, std::string failure,
             std::unique_ptr<DirectSink> direct = nullptr);

  std::filesystem::path path_;
  std::filesystem::path temporary_;  // Empty when writing straight to the target.
  std::FILE* stream_;
  std::string failure_;
  std::unique_ptr<DirectSink> direct_;  // Null for a temporary file.
};

}  // namespace platform
