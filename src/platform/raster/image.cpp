// Copies or combines an image record's pixels into the screen, row by row.
#include "platform/raster/image.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// One row of a record. Sprite rows are short: a call to memcpy, or the string instruction a
// compiler may choose for one of unknown length, costs more than the copy itself. Sixteen bytes
// at a time, the last block overlapping the one before.
void CopyRow(std::uint8_t* target, const std::uint8_t* source, std::size_t width) {
  if (width >= 16) {
    for (std::size_t i = 0; i + 16 < width; i += 16) std::memcpy(target + i, source + i, 16);
    std::memcpy(target + width - 16, source + width - 16, 16);
  } else if (width >= 8) {
    std::memcpy(target, source, 8);
    std::memcpy(target + width - 8, source + width - 8, 8);
  } else {
    for (std::size_t i = 0; i < width; ++i) target[i] = source[i];
  }
}

}  // namespace

std::optional<ImageSize> ReadImageSize(std::span<const std::uint8_t> record) {
  if (record.size() < 4) return std::nullopt;
  const int width = (record[0] | (record[1] << 8)) + 1;
  const int height = (record[2] | (record[3] << 8)) + 1;
  if (record.size() - 4 < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return std::nullopt;
  return ImageSize{width, height};
}

int DrawImage(Surface& surface, int x, int y, std::span<const std::uint8_t> record, PutMode mode) {
  const std::optional<ImageSize> size = ReadImageSize(record);
  // In 64 bits: an x near INT_MAX plus the width must not wrap round onto the screen.
  if (!size || x < 0 || y < 0 || static_cast<std::int64_t>(x) + size->width - 1 > ScreenWidth - 1) return 0;
  const int rows = std::min(size->height, ScreenHeight - y);
  const std::uint8_t* source = record.data() + 4;
  const std::size_t width = static_cast<std::size_t>(size->width);
  for (int row = 0; row < rows; ++row, source += width) {
    std::uint8_t* target = surface.Row(y + row) + x;
    switch (mode) {
      case PutMode::Copy: CopyRow(target, source, width); break;
      case PutMode::Xor: for (std::size_t i = 0; i < width; ++i) target[i] ^= source[i]; break;
      case PutMode::Or: for (std::size_t i = 0; i < width; ++i) target[i] |= source[i]; break;
      case PutMode::And: for (std::size_t i = 0; i < width; ++i) target[i] &= source[i]; break;
      case PutMode::Not: for (std::size_t i = 0; i < width; ++i) target[i] = static_cast<std::uint8_t>(~source[i]); break;
    }
  }
  return std::max(rows, 0) * size->width;
}

}  // namespace platform
