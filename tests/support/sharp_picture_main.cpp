// sharp-picture SNAPSHOT.png WIDTH HEIGHT: writes to standard output the R G B A bytes of the
// snapshot as the window's sharp rule shows it at exactly WIDTH x HEIGHT pixels, for the browser
// tests to hold the page's picture to.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/display/window/picture_placement.h"
#include "platform/display/window/picture_scaler.h"
#include "support/png_reader.h"

namespace {

// Draws a snapshot through the window's own scaler and writes the result as raw bytes with no
// header. The palette indices and colours go into a Surface and a Palette, PictureScaler fills a
// buffer of packed colours, and the last loop splits these into bytes. Size accepts whole numbers
// from 1 to 16384 and throws on the rest, trailing text as in 640x included; main turns such
// exceptions into a message and exit code 2.
int Size(const char* text) {
  std::size_t used = 0;
  const int value = std::stoi(text, &used);
  if (used != std::string(text).size() || value < 1 || value > 16384) throw std::invalid_argument(text);
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: sharp-picture SNAPSHOT.png WIDTH HEIGHT\n");
    return 2;
  }
  try {
    const testing_support::IndexedImage image = testing_support::ReadIndexedPng(argv[1]);
    // The copy below reads exactly this many pixels, and At checks no bounds.
    if (image.width != platform::ScreenWidth || image.height != platform::ScreenHeight) {
      std::fprintf(stderr, "sharp-picture: %s is not %dx%d\n", argv[1], platform::ScreenWidth, platform::ScreenHeight);
      return 2;
    }
    platform::Surface screen;
    for (int y = 0; y < platform::ScreenHeight; ++y) {
      for (int x = 0; x < platform::ScreenWidth; ++x) screen.Set(x, y, image.At(x, y));
    }
    platform::Palette palette{};
    // Stops at the shorter of the two palettes; entries the snapshot lacks keep the zeros set
    // above.
    for (std::size_t i = 0; i < image.palette.size() && i < palette.size(); ++i) palette[i] = image.palette[i];

    const int width = Size(argv[2]);
    const int height = Size(argv[3]);
    platform::PictureScaler scaler(platform::SharpPlacement(width, height));
    std::vector<std::uint32_t> place(static_cast<std::size_t>(width) * height);
    scaler.Draw(screen, platform::PackColors(palette), {0, 0, width, height}, place.data(), width);

    std::vector<std::uint8_t> rgba(place.size() * 4);
    for (std::size_t i = 0; i < place.size(); ++i) {
      // Red lies in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, and the casts drop what is
      // above: 0x123456 gives 0x12, 0x34, 0x56.
      rgba[i * 4] = static_cast<std::uint8_t>(place[i] >> 16);
      rgba[i * 4 + 1] = static_cast<std::uint8_t>(place[i] >> 8);
      rgba[i * 4 + 2] = static_cast<std::uint8_t>(place[i]);
      rgba[i * 4 + 3] = 255;
    }
    // fwrite may only fill the buffer, so the flush is what brings a failed write to light while
    // the exit code can still report it.
    if (std::fwrite(rgba.data(), 1, rgba.size(), stdout) != rgba.size() || std::fflush(stdout) != 0) return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sharp-picture: %s\n", error.what());
    return 2;
  }
  return 0;
}
