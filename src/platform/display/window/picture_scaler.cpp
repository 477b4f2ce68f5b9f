// Scaling by tables of taps: one per column and one per row of the place, built once per placement.
// Each screen row is scaled across into a line, kept from frame to frame: a row that changed has
// only the columns that read its changed pixels scaled again (at 1x there are no lines: the
// place's pixels are looked up straight from the screen). A row of the place is then a copy of
// a line, or two lines blended. Only a row whose taps fall where a block edge cuts a place pixel in
// two is blended, and within a line only such columns: the blocks themselves are copies.
#include "platform/display/window/picture_scaler.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/display/frame_pixels.h"

namespace platform {
namespace {

constexpr int Word = sizeof(std::uint64_t);
constexpr int ChunkStep = 16;  // Chunks are whole cache lines of pixels (and whole groups).
static_assert(ScreenWidth % Word == 0);

// The differing bytes of two words, as bits.
std::uint64_t Difference(const std::uint8_t* before, const std::uint8_t* after) {
  std::uint64_t a, b;
  std::memcpy(&a, before, Word);
  std::memcpy(&b, after, Word);
  return a ^ b;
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
      rows_(AxisTaps(ScreenHeight, placement.height, placement.upscale, placement.smooth)),
      groups_(Groups(columns_)),
      identity_(!placement.smooth && placement.width == ScreenWidth),
      chunkWidth_(std::max(1, (placement.width + Chunks * ChunkStep - 1) / (Chunks * ChunkStep)) * ChunkStep),
      // At 1x a place pixel is its screen pixel's colour: no lines to keep.
      lines_(identity_ ? 0 : static_cast<std::size_t>(ScreenHeight) * static_cast<std::size_t>(std::max(placement.width, 0))),
      lineKnown_(ScreenHeight, false),
      checkedIn_(ScreenHeight, 0),
      changed_(ScreenHeight, 0),
      expanded_(ScreenWidth + GroupWidth) {}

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

std::vector<ColumnGroup> PictureScaler::Groups(const std::vector<Tap>& columns) {
  std::vector<ColumnGroup> groups(columns.size() / GroupWidth);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    ColumnGroup& group = groups[g];
    group.base = columns[g * GroupWidth].first;
    group.fits = true;
    for (std::size_t i = 0; i < GroupWidth; ++i) {
      const Tap tap = columns[g * GroupWidth + i];
      const int reach = tap.first - group.base + (tap.weight > 0);
      if (reach < 0 || reach >= GroupWidth) {
        group.fits = false;
        break;
      }
      group.offsets[i] = static_cast<std::uint8_t>(tap.first - group.base);
      group.weights[i] = static_cast<std::uint8_t>(tap.weight);
      group.blends = group.blends || tap.weight > 0;
    }
  }
  return groups;
}

// The output range [outFrom, outTo) whose taps read any screen coordinate in [from, to). Both the
// first coordinate a tap reads and the last only grow along the axis, so each end is a search.
void PictureScaler::Span(const std::vector<Tap>& taps, int from, int to, int& outFrom, int& outTo) {
  const auto reachesFrom = std::partition_point(taps.begin(), taps.end(), [&](const Tap& tap) {
    return tap.first + (tap.weight > 0) < from;
  });
  const auto beyondTo = std::partition_point(reachesFrom, taps.end(), [&](const Tap& tap) { return tap.first < to; });
  outFrom = static_cast<int>(reachesFrom - taps.begin());
  outTo = static_cast<int>(beyondTo - taps.begin());
}

ScreenBox PictureScaler::PlaceOf(const ScreenBox& box) const {
  if (box.Empty()) return {};
  int left = 0, right = 0, top = 0, bottom = 0;
  Span(columns_, box.left, box.left + box.width, left, right);
  Span(rows_, box.top, box.top + box.height, top, bottom);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

PictureScaler::ChunkMask PictureScaler::ChunksOf(int from, int to) const {
  if (from >= to) return 0;
  const int first = from / chunkWidth_;
  const int last = (to - 1) / chunkWidth_;
  const ChunkMask upToLast = last == Chunks - 1 ? ~ChunkMask{0} : (ChunkMask{1} << (last + 1)) - 1;
  return upToLast & ~((ChunkMask{1} << first) - 1);
}

void PictureScaler::Rescale(ScalingPath path, const std::uint8_t* row, std::uint32_t* line, int from, int to) {
  const Tap end = columns_[static_cast<std::size_t>(to) - 1];
  const int sourceFrom = columns_[static_cast<std::size_t>(from)].first;
  const int sourceTo = std::min(ScreenWidth, end.first + 1 + (end.weight > 0));
  ExpandSpan(path, row + sourceFrom, lineColors_, sourceTo - sourceFrom, expanded_.data() + sourceFrom);
  ScaleAcross(path, expanded_.data(), columns_.data(), groups_.data(), from, to, line + from);
}

// Each run of differing words is scaled again on its own: the pixel fade changes a pixel or two
// of a row per frame, far apart.
PictureScaler::ChunkMask PictureScaler::Refresh(ScalingPath path, const Surface& screen, int row) {
  const auto index = static_cast<std::size_t>(row);
  if (checkedIn_[index] == draws_) return changed_[index];
  checkedIn_[index] = draws_;
  std::uint32_t* line = identity_ ? nullptr : lines_.data() + index * static_cast<std::size_t>(placement_.width);
  const std::uint8_t* now = screen.Row(row);
  std::uint8_t* was = linesFrom_.Row(row);
  if (!lineKnown_[index]) {
    if (!identity_) Rescale(path, now, line, 0, placement_.width);
    std::memcpy(was, now, ScreenWidth);
    lineKnown_[index] = true;
    return changed_[index] = ChunksOf(0, placement_.width);
  }
  ChunkMask changed = 0;
  for (int x = 0; x < ScreenWidth; x += Word) {
    // Four words at a time past the equal stretches, which are most of a row.
    while (x + 4 * Word <= ScreenWidth && (Difference(was + x, now + x) | Difference(was + x + Word, now + x + Word) |
                                           Difference(was + x + 2 * Word, now + x + 2 * Word) |
                                           Difference(was + x + 3 * Word, now + x + 3 * Word)) == 0) {
      x += 4 * Word;
    }
    if (x >= ScreenWidth) break;
    const std::uint64_t difference = Difference(was + x, now + x);
    if (difference == 0) continue;
    const int first = x + std::countr_zero(difference) / 8;
    while (x + Word < ScreenWidth && Difference(was + x + Word, now + x + Word) != 0) x += Word;
    const int end = x + Word - std::countl_zero(Difference(was + x, now + x)) / 8;
    int from = first, to = end;
    if (!identity_) {
      Span(columns_, first, end, from, to);
      if (from < to) Rescale(path, now, line, from, to);
    }
    std::memcpy(was + first, now + first, static_cast<std::size_t>(end - first));
    changed |= ChunksOf(from, to);
  }
  return changed_[index] = changed;
}

void PictureScaler::DrawBy(ScalingPath path, const Surface& screen, const PackedColors& colors, const ScreenBox& part,
                           std::uint32_t* topLeft, std::ptrdiff_t pitch, bool changedOnly) {
  if (part.Empty()) return;
  ++draws_;
  if (colors != lineColors_) {
    lineColors_ = colors;
    std::fill(lineKnown_.begin(), lineKnown_.end(), false);
  }
  const int partEnd = part.left + part.width;
  const ChunkMask inPart = ChunksOf(part.left, partEnd);
  for (int y = part.top; y < part.top + part.height; ++y) {
    const Tap tap = rows_[static_cast<std::size_t>(y)];
    ChunkMask write = Refresh(path, screen, tap.first);
    if (tap.weight) write |= Refresh(path, screen, tap.first + 1);
    write = changedOnly ? write & inPart : inPart;
    const std::uint32_t* upper = identity_ ? nullptr : LineOf(tap.first);
    const std::uint32_t* lower = tap.weight ? LineOf(tap.first + 1) : nullptr;
    std::uint32_t* out = topLeft + (y - part.top) * pitch;
    // Each run of chunks to write, cut to the part.
    while (write != 0) {
      const int first = std::countr_zero(write);
      const int end = first + std::countr_one(write >> first);
      write = end == Chunks ? 0 : write & ~((ChunkMask{1} << end) - 1);
      const int from = std::max(part.left, first * chunkWidth_);
      const int to = std::min(partEnd, end * chunkWidth_);
      std::uint32_t* target = out + (from - part.left);
      if (identity_) ExpandSpan(path, screen.Row(tap.first) + from, colors, to - from, target);
      else if (lower) BlendDown(path, upper + from, lower + from, static_cast<std::uint32_t>(tap.weight), to - from, target);
      else CopyDown(path, upper + from, to - from, target);
    }
  }
  FinishPlace(path);
}

}  // namespace platform
