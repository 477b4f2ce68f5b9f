// The file is made with O_EXCL | O_NOFOLLOW under a name of the process id and 64 random bits,
// readable by its owner alone; its blocks are allocated before they are mapped, because a write
// to a mapped page that a full tmpfs cannot back ends the program with SIGBUS. A crash or an exit()
// from a library removes it too (temporary_names.h).
#include "platform/display/terminal/kitty_frame_file.h"

#include <fcntl.h>     // Required for: open(), posix_fallocate()
#include <sys/mman.h>  // Required for: mmap(), munmap()
#include <unistd.h>    // Required for: close(), unlink(), getpid(), sysconf(), write()
#if defined(__linux__)
#include <linux/magic.h>  // Required for: TMPFS_MAGIC
#include <sys/vfs.h>      // Required for: statfs()
#endif

#include <cstdio>
#include <cstring>
#include <random>

#include "platform/display/terminal/base64.h"
#include "platform/display/terminal/probe_reply_parser.h"
#include "platform/files/temporary_names.h"

namespace platform {
namespace {

// A directory whose files are kept in memory, never written back to a disk.
bool InMemory(const std::string& directory) {
#if defined(__linux__)
  struct statfs status {};
  return !directory.empty() && directory.front() == '/' && statfs(directory.c_str(), &status) == 0 &&
         status.f_type == TMPFS_MAGIC;
#else
  (void)directory;
  return false;
#endif
}

std::string Variable(char** environment, std::string_view name) {
  for (char** entry = environment; entry && *entry; ++entry) {
    const std::string_view text = *entry;
    if (text.size() > name.size() && text.starts_with(name) && text[name.size()] == '=') {
      return std::string(text.substr(name.size() + 1));
    }
  }
  return {};
}

std::size_t PageSize() {
  const long size = sysconf(_SC_PAGESIZE);
  return size > 0 ? static_cast<std::size_t>(size) : 4096;
}

}  // namespace

std::unique_ptr<KittyFrameFile> KittyFrameFile::Create(char** environment) {
  for (const std::string& directory : {Variable(environment, "XDG_RUNTIME_DIR"), std::string("/dev/shm")}) {
    if (!InMemory(directory)) continue;
    std::random_device random;
    char name[64];
    std::snprintf(name, sizeof name, "/dromb-demo-%ld-%08x%08x.rgb", static_cast<long>(getpid()), random(), random());
    std::string path = directory + name;
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) continue;
    // One black pixel to read: kitty answers the query only after reading the data it names.
    constexpr char Pixel[3] = {0, 0, 0};
    if (write(descriptor, Pixel, sizeof Pixel) != static_cast<ssize_t>(sizeof Pixel)) {
      close(descriptor);
      unlink(path.c_str());
      continue;
    }
    return std::unique_ptr<KittyFrameFile>(new KittyFrameFile(std::move(path), descriptor));
  }
  return nullptr;
}

KittyFrameFile::KittyFrameFile(std::string path, int descriptor) : path_(std::move(path)), descriptor_(descriptor) {
  RememberTemporary(path_.c_str());
  AppendBase64(path_, encodedPath_);
  query_ = "\x1b_Gi=" + std::string(KittyFileQueryId) + ",s=1,v=1,a=q,t=f,f=24,S=3;" + encodedPath_ + "\x1b\\";
}

KittyFrameFile::~KittyFrameFile() {
  if (mapping_) munmap(mapping_, Slots * slotBytes_);
  close(descriptor_);
  unlink(path_.c_str());
  ForgetTemporary(path_.c_str());
}

bool KittyFrameFile::Reserve(std::size_t bytes) {
  const std::size_t page = PageSize();
  const std::size_t slotBytes = (bytes + page - 1) / page * page;
  if (slotBytes <= slotBytes_) return mapping_ != nullptr;
  if (mapping_) munmap(mapping_, Slots * slotBytes_);
  mapping_ = nullptr;
  slotBytes_ = 0;
  const std::size_t total = Slots * slotBytes;
  if (posix_fallocate(descriptor_, 0, static_cast<off_t>(total)) != 0) return false;
  void* mapped = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor_, 0);
  if (mapped == MAP_FAILED) return false;
  mapping_ = static_cast<std::uint8_t*>(mapped);
  slotBytes_ = slotBytes;
  return true;
}

}  // namespace platform
