// Reads the indexed PNG snapshots back, pixel values as palette indices.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/raster/palette.h"

namespace testing_support {

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // Row-major palette indices.
  std::vector<platform::Rgb> palette;
  int transparent = -1;  // The first index that the transparency table makes fully transparent; -1: none.

  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

IndexedImage ReadIndexedPng(const std::filesystem::path& path);  // Throws on anything but 8-bit indexed.

}  // namespace testing_support
