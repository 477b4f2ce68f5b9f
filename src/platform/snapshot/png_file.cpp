// libpng writer for indexed snapshots.
#include "platform/snapshot/png_file.h"

#include <png.h>  // Required for: png_create_write_struct(), png_write_row()

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/files/output_file.h"
#include "platform/files/path_text.h"
#include "platform/text/quote_value.h"

namespace platform {
namespace {

// Writes a surface as an 8-bit palette PNG through libpng into an OutputFile, which is committed
// only once all rows and the end chunk have gone through. On an error libpng calls OnPngError,
// which stores the text in the caller's `reason` and jumps back to the setjmp in WriteIndexedPng,
// so control never returns into libpng. Failures to create, write or commit leave as a
// SnapshotError.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
  *reason = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

std::string QuotedFailure(const std::filesystem::path& path, const std::string& reason) {
  return "cannot write snapshot " + QuoteValue(PathText(path)) + ": " + reason;
}

}  // namespace

void WriteIndexedPng(const std::filesystem::path& path, const Surface& screen, const Palette& palette) {
  std::string reason;
  const std::unique_ptr<OutputFile> output = OutputFile::Create(path, "cannot write snapshot", reason);
  if (!output) throw SnapshotError(reason);
  std::FILE* const file = output->Stream();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    // Also reached with a null `png`, which libpng ignores; an allocation failure sets no stream
    // error, hence the explicit ENOMEM.
    png_destroy_write_struct(&png, nullptr);
    throw SnapshotError(output->Failure(ENOMEM));
  }
  volatile bool failed = false;
  volatile int writeError = 0;
  // No C++ objects with destructors live between setjmp and the calls that may longjmp.
  if (setjmp(png_jmpbuf(png))) {
    failed = true;
    // errno is saved before the cleanup below can change it; 0 means the stream is sound and
    // libpng's own text is used.
    writeError = std::ferror(file) ? errno : 0;
  } else {
    png_init_io(png, file);
    png_set_IHDR(png, info, ScreenWidth, ScreenHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color entries[256];
    // Entry i of the palette becomes PLTE entry i, so the screen's bytes can be written as they
    // are.
    for (int i = 0; i < 256; ++i) entries[i] = {palette[i].r, palette[i].g, palette[i].b};
    png_set_PLTE(png, info, entries, 256);
    png_write_info(png, info);
    for (int y = 0; y < ScreenHeight; ++y) png_write_row(png, screen.Row(y));
    png_write_end(png, info);
  }
  // Success and failure meet here, so the libpng structs are freed before either throw below.
  png_destroy_write_struct(&png, &info);
  // A failed write is reported with the OS's reason, libpng's only when the stream has none.
  if (failed) throw SnapshotError(writeError != 0 ? output->Failure(writeError) : QuotedFailure(path, reason));
  std::string error;
  if (!output->Commit(error)) throw SnapshotError(error);
}

}  // namespace platform
