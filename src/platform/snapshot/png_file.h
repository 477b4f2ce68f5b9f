// Snapshots as 8-bit indexed PNG files whose pixel values are the palette indices.
#pragma once

#include <filesystem>
#include <stdexcept>

#include "platform/raster/palette.h"
#include "platform/raster/surface.h"

namespace platform {

class SnapshotError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes the screen with the palette as PLTE; throws SnapshotError with a one-line reason.
void WriteIndexedPng(const std::filesystem::path& path, const Surface& screen, const Palette& palette);

}  // namespace platform
