// Scaling by tables of taps: one per column and one per row of the place, built once per placement.
// Whole factors, the common case, repeat each pixel without any table; rows that show the same
// screen row as the row above are copied from it.
#include "platform/display/window/picture_scaler.h"

#include <algorithm>
#include <cstring>  // Required for: std::memcpy()

#include "platform/display/frame_pixels.h"

namespace platform {
namespace {

// (256 - weight) parts of `near` and `weight` parts of `far`, all three channels at once: red
// and blue share one multiply, green has its own.
inline std::uint32_t Blend(std::uint32_t near, std::uint32_t far, std::uint32_t weight) {
  const std::uint32_t keep = 256 - weight;
  const std::uint32_t redBlue = ((near & 0xFF00FF) * keep + (far & 0xFF00FF) * weight) >> 8;
  const std::uint32_t green = ((near & 0xFF00) * keep + (far & 0xFF00) * weight) >> 8;
  return (redBlue & 0xFF00FF) | (green & 0xFF00);
}

}  // namespace

PackedColors PackColors(const Palette& palette) {
  PackedColors colors;
  for (std::size_t i = 0; i < colors.size(); ++i) colors[i] = PackXrgb(palette[i]);
  return colors;
}

PictureScaler::PictureScaler(const PicturePlacement& placement)
    : placement_(placement),
      columns_(AxisTaps(ScreenWidth, placement.width, placement.upscale, placement.smooth)),
      rows_(AxisTaps(ScreenHeight, placement.height, placement.upscale, placement.smooth)) {
  if (!placement.smooth && placement.width % ScreenWidth == 0 && placement.width > 0) wholeFactor_ = placement.width / ScreenWidth;
}

// Output pixel i's centre, i + 1/2, lies at (i + 1/2) * upscaled / placeSize - 1/2 in the pixels
// of the picture upscaled by the whole factor; the two upscaled pixels around it are blended by
// distance, which mixes two screen pixels only where they are the last of one block and the
// first of the next. Integer arithmetic keeps the tables exact and the same on every machine.
std::vector<PictureScaler::Tap> PictureScaler::AxisTaps(int screenSize, int placeSize, int upscale, bool smooth) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(placeSize, 0)));
  const std::int64_t place2 = 2 * static_cast<std::int64_t>(placeSize);
  for (int i = 0; i < placeSize; ++i) {
    Tap& tap = taps[static_cast<std::size_t>(i)];
    if (!smooth) {
      const std::int64_t centre = (2 * static_cast<std::int64_t>(i) + 1) * screenSize / place2;
      tap = {static_cast<std::int32_t>(std::min<std::int64_t>(centre, screenSize - 1)), 0};
      continue;
    }
    const std::int64_t upscaled = static_cast<std::int64_t>(screenSize) * upscale;
    const std::int64_t numerator = (2 * static_cast<std::int64_t>(i) + 1) * upscaled - placeSize;
    std::int64_t pixel = numerator < 0 ? 0 : numerator / place2;
    std::int64_t remainder = numerator < 0 ? 0 : numerator - pixel * place2;
    if (pixel >= upscaled - 1) {
      pixel = upscaled - 1;
      remainder = 0;
    }
    std::int64_t first = pixel / upscale;
    std::int64_t weight = 0;
    if ((pixel + 1) % upscale == 0) weight = (remainder * 256 + placeSize) / place2;
    if (weight >= 256) {
      ++first;
      weight = 0;
    }
    tap = {static_cast<std::int32_t>(first), static_cast<std::int32_t>(weight)};
  }
  return taps;
}

// The output range [outFrom, outTo) whose taps read any screen coordinate in [from, to).
void PictureScaler::Span(const std::vector<Tap>& taps, int size, int from, int to, int& outFrom, int& outTo) {
  outFrom = 0;
  while (outFrom < size && taps[static_cast<std::size_t>(outFrom)].first + (taps[static_cast<std::size_t>(outFrom)].weight > 0) < from) {
    ++outFrom;
  }
  outTo = size;
  while (outTo > outFrom && taps[static_cast<std::size_t>(outTo) - 1].first >= to) --outTo;
}

ScreenBox PictureScaler::PlaceOf(const ScreenBox& box) const {
  if (box.Empty()) return {};
  int left = 0, right = 0, top = 0, bottom = 0;
  Span(columns_, placement_.width, box.left, box.left + box.width, left, right);
  Span(rows_, placement_.height, box.top, box.top + box.height, top, bottom);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

void PictureScaler::ScaleRow(const std::uint8_t* row, const PackedColors& colors, int from, int to,
                             std::uint32_t* out) const {
  if (wholeFactor_ == 1) {
    for (int x = from; x < to; ++x) *out++ = colors[row[x]];
    return;
  }
  if (wholeFactor_ > 1) {
    int x = from;
    int source = from / wholeFactor_;
    int repeat = wholeFactor_ - from % wholeFactor_;
    while (x < to) {
      const std::uint32_t pixel = colors[row[source++]];
      const int count = std::min(repeat, to - x);
      for (int n = 0; n < count; ++n) *out++ = pixel;
      x += count;
      repeat = wholeFactor_;
    }
    return;
  }
  for (int x = from; x < to; ++x) {
    const Tap tap = columns_[static_cast<std::size_t>(x)];
    std::uint32_t pixel = colors[row[tap.first]];
    if (tap.weight) pixel = Blend(pixel, colors[row[tap.first + 1]], static_cast<std::uint32_t>(tap.weight));
    *out++ = pixel;
  }
}

void PictureScaler::Draw(const Surface& screen, const PackedColors& colors, const ScreenBox& part,
                         std::uint32_t* topLeft, std::ptrdiff_t pitch) const {
  if (part.Empty()) return;
  const int from = part.left;
  const int to = part.left + part.width;
  const std::size_t rowBytes = static_cast<std::size_t>(part.width) * sizeof(std::uint32_t);
  // Smooth scaling scales each screen row across once, into one of two lines used in turn: the
  // place's rows go down the screen, so a row needs at most the line of the row above and one new.
  std::vector<std::uint32_t> lines[2] = {std::vector<std::uint32_t>(placement_.smooth ? part.width : 0),
                                         std::vector<std::uint32_t>(placement_.smooth ? part.width : 0)};
  int lineRows[2] = {-1, -1};
  const auto line = [&](int row) -> const std::uint32_t* {
    for (int i = 0; i < 2; ++i) {
      if (lineRows[i] == row) return lines[i].data();
    }
    const int slot = lineRows[0] == row - 1 ? 1 : 0;  // Keep the line above: a blend may need it.
    ScaleRow(screen.Row(row), colors, from, to, lines[slot].data());
    lineRows[slot] = row;
    return lines[slot].data();
  };
  for (int y = part.top; y < part.top + part.height; ++y) {
    const Tap tap = rows_[static_cast<std::size_t>(y)];
    std::uint32_t* out = topLeft + (y - part.top) * pitch;
    if (tap.weight == 0) {
      const Tap above = y > part.top ? rows_[static_cast<std::size_t>(y) - 1] : Tap{-1, 0};
      if (above.first == tap.first && above.weight == 0) std::memcpy(out, out - pitch, rowBytes);
      else if (placement_.smooth) std::memcpy(out, line(tap.first), rowBytes);
      else ScaleRow(screen.Row(tap.first), colors, from, to, out);
      continue;
    }
    const std::uint32_t* upper = line(tap.first);
    const std::uint32_t* lower = line(tap.first + 1);
    const auto weight = static_cast<std::uint32_t>(tap.weight);
    for (int x = 0; x < part.width; ++x) out[x] = Blend(upper[x], lower[x], weight);
  }
}

}  // namespace platform
