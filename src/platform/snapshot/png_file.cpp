// libpng writer for indexed snapshots.
#include "platform/snapshot/png_file.h"

#include <png.h>  // Required for: png_create_write_struct(), png_write_row()

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace platform {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
  *reason = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

}  // namespace

void WriteIndexedPng(const std::filesystem::path& path, const Surface& screen, const Palette& palette) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw SnapshotError("cannot write snapshot '" + path.string() + "': " + std::strerror(errno));
  std::string reason;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(file);
    throw SnapshotError("cannot write snapshot '" + path.string() + "': out of memory");
  }
  volatile bool failed = false;
  // No C++ objects with destructors live between setjmp and the calls that may longjmp.
  if (setjmp(png_jmpbuf(png))) {
    failed = true;
  } else {
    png_init_io(png, file);
    png_set_IHDR(png, info, ScreenWidth, ScreenHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color entries[256];
    for (int i = 0; i < 256; ++i) entries[i] = {palette[i].r, palette[i].g, palette[i].b};
    png_set_PLTE(png, info, entries, 256);
    png_write_info(png, info);
    for (int y = 0; y < ScreenHeight; ++y) png_write_row(png, screen.Row(y));
    png_write_end(png, info);
  }
  png_destroy_write_struct(&png, &info);
  const bool closeFailed = std::fclose(file) != 0;
  if (failed || closeFailed) {
    throw SnapshotError("cannot write snapshot '" + path.string() + "': " + (failed ? reason : std::strerror(errno)));
  }
}

}  // namespace platform
