// libpng writes through a callback into the string; indices need no filter (PNG's own advice for
// paletted images) and the fastest deflate level keeps a whole frame to a few milliseconds.
#include "platform/display/terminal/paletted_png.h"

#include <png.h>  // Required for: png_create_write_struct(), png_write_row()
#include <zlib.h>  // Required for: Z_BEST_SPEED

#include <array>

namespace platform {
namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

}  // namespace

void AppendPalettedPng(const std::uint8_t* pixels, int width, int height, const Palette& palette, std::string& out,
                       int transparent) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return;
  }
  const std::size_t start = out.size();
  if (setjmp(png_jmpbuf(png))) {  // Out of memory: no picture rather than half of one.
    out.resize(start);
    png_destroy_write_struct(&png, &info);
    return;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::array<png_color, 256> colors;
  for (std::size_t i = 0; i < colors.size(); ++i) colors[i] = {palette[i].r, palette[i].g, palette[i].b};
  png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
  std::array<png_byte, 256> alpha;
  if (transparent >= 0 && transparent < 256) {
    alpha.fill(255);
    alpha[static_cast<std::size_t>(transparent)] = 0;
    // Entries past the last one given are opaque: the table ends at the transparent index.
    png_set_tRNS(png, info, alpha.data(), transparent + 1, nullptr);
  }
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<std::ptrdiff_t>(y) * width);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

}  // namespace platform
