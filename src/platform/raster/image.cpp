// Copies or combines an image record's pixels into the screen, row by row.
//
// The reference: PlainImage in tests/support/plain_raster.h, the rule pixel by pixel, whose pixels
// these must write (the raster fuzz harness).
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

// A row of 16 to 32 bytes: two 16-byte copies, the second overlapping the first where the row is
// shorter than 32. Both halves are loaded before either is stored: a load after a store through
// another byte pointer must wait until the processor is sure the two do not overlap.
void CopyRowOf16To32(std::uint8_t* target, const std::uint8_t* source, std::size_t width) {
  std::uint8_t first[16], last[16];
  std::memcpy(first, source, 16);
  std::memcpy(last, source + width - 16, 16);
  std::memcpy(target, first, 16);
  std::memcpy(target + width - 16, last, 16);
}

// Rows of 32 bytes, the width of every sprite of the demo: two rows a turn, all four halves
// loaded before any is stored, at offsets the compiler knows. Against one row a turn with its
// width as a number: 16.6 -> 14.6 ns for a sprite.
void CopyRowsOf32(std::uint8_t* target, const std::uint8_t* source, int rows) {
  int row = 0;
  for (; row + 2 <= rows; row += 2, source += 64, target += 2 * ScreenWidth) {
    std::uint8_t a[16], b[16], c[16], d[16];
    std::memcpy(a, source, 16);
    std::memcpy(b, source + 16, 16);
    std::memcpy(c, source + 32, 16);
    std::memcpy(d, source + 48, 16);
    std::memcpy(target, a, 16);
    std::memcpy(target + 16, b, 16);
    std::memcpy(target + ScreenWidth, c, 16);
    std::memcpy(target + ScreenWidth + 16, d, 16);
  }
  if (row < rows) CopyRowOf16To32(target, source, 32);
}

// Applies `combine(target, source, width)` to each row: the mode and the width's kind are chosen
// once per image, not once per row.
template <typename Combine>
void EachRow(std::uint8_t* target, const std::uint8_t* source, std::size_t width, int rows, Combine combine) {
  for (int row = 0; row < rows; ++row, source += width, target += ScreenWidth) combine(target, source, width);
}

// The modes that combine with the screen, apart: the sprites are copied, and the copy's path then
// keeps the few registers it needs.
[[gnu::noinline]] void CombineRows(std::uint8_t* target, const std::uint8_t* source, std::size_t width, int rows,
                                   PutMode mode) {
  switch (mode) {
    case PutMode::Copy: EachRow(target, source, width, rows, CopyRow); break;
    case PutMode::Xor:
      EachRow(target, source, width, rows, [](std::uint8_t* to, const std::uint8_t* from, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i) to[i] ^= from[i];
      });
      break;
    case PutMode::Or:
      EachRow(target, source, width, rows, [](std::uint8_t* to, const std::uint8_t* from, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i) to[i] |= from[i];
      });
      break;
    case PutMode::And:
      EachRow(target, source, width, rows, [](std::uint8_t* to, const std::uint8_t* from, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i) to[i] &= from[i];
      });
      break;
    case PutMode::Not:
      EachRow(target, source, width, rows, [](std::uint8_t* to, const std::uint8_t* from, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i) to[i] = static_cast<std::uint8_t>(~from[i]);
      });
      break;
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
  if (rows <= 0) return 0;
  const std::uint8_t* source = record.data() + 4;
  const std::size_t width = static_cast<std::size_t>(size->width);
  std::uint8_t* target = surface.Row(y) + x;
  if (mode == PutMode::Copy) {
    if (width == 32) {
      CopyRowsOf32(target, source, rows);
    } else if (width >= 16 && width < 32) {
      EachRow(target, source, width, rows, CopyRowOf16To32);
    } else {
      EachRow(target, source, width, rows, CopyRow);
    }
  } else {
    CombineRows(target, source, width, rows, mode);
  }
  return rows * size->width;
}

}  // namespace platform
