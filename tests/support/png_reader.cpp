// libpng reader for the tests.
#include "support/png_reader.h"

#include <png.h>  // Required for: png_create_read_struct(), png_structp, png_get_*, png_set_*

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace testing_support {
namespace {

// The file is read whole by a stream, which takes any path on every system, and decoded from memory.
struct PngBytes {
  std::string bytes;
  std::size_t at = 0;
};

// libpng has no short read: the callback either fills all count bytes or calls png_error, which
// does not return but jumps to the setjmp in ReadIndexedPng. Since at never passes the size, the
// subtraction cannot wrap.
void ReadPngBytes(png_structp png, png_bytep out, png_size_t count) {
  PngBytes& source = *static_cast<PngBytes*>(png_get_io_ptr(png));
  if (count > source.bytes.size() - source.at) png_error(png, "truncated");
  std::memcpy(out, source.bytes.data() + source.at, count);
  source.at += count;
}

}  // namespace

IndexedImage ReadIndexedPng(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot open " + path.string());
  PngBytes source{std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  IndexedImage image;
  // Returns 0 when first called, and nonzero when a later libpng call fails and jumps back here.
  // It has to stand before the first read, so that every decoding error ends in this cleanup and
  // throw.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw std::runtime_error("cannot decode " + path.string());
  }
  png_set_read_fn(png, &source, ReadPngBytes);
  png_read_info(png, info);
  // One byte per pixel is what lets the rows below go straight into pixels, width bytes each, with
  // no conversion.
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw std::runtime_error(path.string() + " is not an 8-bit indexed PNG");
  }
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  png_colorp entries = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &entries, &count);
  for (int i = 0; i < count; ++i) image.palette.push_back({entries[i].red, entries[i].green, entries[i].blue});
  png_bytep alpha = nullptr;
  int alphaCount = 0;
  // For a palette image this chunk lists alpha values by palette index and may be shorter than the
  // palette. The first fully transparent entry is taken: 255, 128, 0, 0 gives index 2.
  if (png_get_tRNS(png, info, &alpha, &alphaCount, nullptr) & PNG_INFO_tRNS) {
    for (int i = 0; i < alphaCount && image.transparent < 0; ++i) {
      if (alpha[i] == 0) image.transparent = i;
    }
  }
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  // libpng delivers rows in order from the top, so row y lands at y * width in the buffer sized
  // just above.
  for (int y = 0; y < image.height; ++y) png_read_row(png, image.pixels.data() + static_cast<std::size_t>(y) * image.width, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return image;
}

}  // namespace testing_support
