// A file in memory through which kitty, on the same machine, reads each frame's pixels where the
// program writes them: no compression on either side, and nothing but the file's name through the
// terminal. Over a link kitty cannot read it, says so when asked, and frames go as PNGs instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class KittyFrameFile {
 public:
  // Frames in the file at a time: one may be read while the next is written, since a frame starts
  // only once the one before the last has been drawn.
  static constexpr int Slots = 2;

  // Makes an empty private file in the first directory that lives in memory: $XDG_RUNTIME_DIR
  // (from `environment`, NAME=value like environ), else /dev/shm. Null where there is none or the
  // file cannot be made.
  static std::unique_ptr<KittyFrameFile> Create(char** environment);
  ~KittyFrameFile();  // Removes the file.
  KittyFrameFile(const KittyFrameFile&) = delete;
  KittyFrameFile& operator=(const KittyFrameFile&) = delete;

  const std::string& Path() const { return path_; }
  // kitty's query whether it can read the file: answered OK, by KittyFileQueryId, only where it could.
  const std::string& Query() const { return query_; }
  std::string_view EncodedPath() const { return encodedPath_; }  // Base64 of the path, a command's payload.

  // Room for a frame of `bytes` in each slot, set aside in memory now, so that a full file system
  // fails here and never in a write to the mapping. False where it cannot be had.
  [[nodiscard]] bool Reserve(std::size_t bytes);
  std::uint8_t* Slot(int slot) const { return mapping_ + Offset(slot); }
  std::size_t Offset(int slot) const { return static_cast<std::size_t>(slot) * slotBytes_; }  // Page-aligned, as kitty maps it.

 private:
  KittyFrameFile(std::string path, int descriptor);

  std::string path_;
  std::string encodedPath_;
  std::string query_;
  int descriptor_ = -1;
  std::uint8_t* mapping_ = nullptr;
  std::size_t slotBytes_ = 0;
};

}  // namespace platform
