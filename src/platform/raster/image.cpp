// Copies or combines an image record's pixels into the screen, row by row.
#include "platform/raster/image.h"

#include <algorithm>
#include <cstring>

namespace platform {

std::optional<ImageSize> ReadImageSize(std::span<const std::uint8_t> record) {
  if (record.size() < 4) return std::nullopt;
  const int width = (record[0] | (record[1] << 8)) + 1;
  const int height = (record[2] | (record[3] << 8)) + 1;
  if (record.size() - 4 < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return std::nullopt;
  return ImageSize{width, height};
}

int DrawImage(Surface& surface, int x, int y, std::span<const std::uint8_t> record, PutMode mode) {
  const std::optional<ImageSize> size = ReadImageSize(record);
  if (!size || x < 0 || y < 0 || x + size->width - 1 > ScreenWidth - 1) return 0;
  const int rows = std::min(size->height, ScreenHeight - y);
  const std::uint8_t* source = record.data() + 4;
  const std::size_t width = static_cast<std::size_t>(size->width);
  for (int row = 0; row < rows; ++row, source += width) {
    std::uint8_t* target = surface.Row(y + row) + x;
    switch (mode) {
      case PutMode::Copy: std::memcpy(target, source, width); break;
      case PutMode::Xor: for (std::size_t i = 0; i < width; ++i) target[i] ^= source[i]; break;
      case PutMode::Or: for (std::size_t i = 0; i < width; ++i) target[i] |= source[i]; break;
      case PutMode::And: for (std::size_t i = 0; i < width; ++i) target[i] &= source[i]; break;
      case PutMode::Not: for (std::size_t i = 0; i < width; ++i) target[i] = static_cast<std::uint8_t>(~source[i]); break;
    }
  }
  return std::max(rows, 0) * size->width;
}

}  // namespace platform
