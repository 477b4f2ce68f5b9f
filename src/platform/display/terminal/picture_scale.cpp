// Picture pixel x stands for the screen columns from floor(x * 800 / width) up to the next pixel's:
// one column at 1x and above, so that every column is shown and whole factors repeat each one
// exactly the same number of times; a box of two or more below 1x. Nearest-pixel sampling would
// show only a box's first column and row, and so drop one-pixel lines and the strokes of letters
// that fall on the others: a box instead shows its lit pixels (those not of the background colour)
// wherever they cover an eighth of it, in the colour most of them have, as the half-block art
// does for its cells.
#include "platform/display/terminal/picture_scale.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

constexpr std::uint8_t Background = 0;
constexpr int MinimumLitShare = 8;  // Lit pixels on an eighth of a box show in their own colour.

// The first picture pixel that shows screen pixel `source` or one after it.
int FirstShowing(int source, int sourceSize, int size) {
  return static_cast<int>((static_cast<long long>(source) * size + sourceSize - 1) / sourceSize);
}

std::vector<int> Edges(int size, int sourceSize) {
  std::vector<int> edges(static_cast<std::size_t>(size) + 1);
  for (int i = 0; i <= size; ++i) edges[i] = static_cast<int>(static_cast<long long>(i) * sourceSize / size);
  return edges;
}

// The index a box of the screen shows: the most common lit index where lit pixels cover an eighth
// of the box, rounded down (so one pixel of a 3x3 box is enough), the lowest index among equals;
// else the background.
std::uint8_t Reduce(const Surface& screen, int x0, int x1, int y0, int y1) {
  const std::uint8_t first = screen.Row(y0)[x0];
  bool uniform = true;
  for (int y = y0; y < y1 && uniform; ++y) {
    const std::uint8_t* row = screen.Row(y);
    for (int x = x0; x < x1; ++x) uniform = uniform && row[x] == first;
  }
  if (uniform) return first;
  std::array<int, 256> counts{};
  int lit = 0;
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* row = screen.Row(y);
    for (int x = x0; x < x1; ++x) {
      ++counts[row[x]];
      lit += row[x] != Background;
    }
  }
  if (lit < std::max(1, (x1 - x0) * (y1 - y0) / MinimumLitShare)) return Background;
  int best = 1;
  for (int index = 2; index < 256; ++index) {
    if (counts[index] > counts[best]) best = index;
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace

PictureScale::PictureScale(int width, int height)
    : edgeX_(Edges(std::max(width, 1), ScreenWidth)), edgeY_(Edges(std::max(height, 1), ScreenHeight)) {}

PixelBox PictureScale::Covering(const ScreenBox& box) const {
  if (box.Empty()) return {};
  // Below 1x the first pixel is the one whose box holds the change's first column; above, the
  // first one that shows it.
  const auto first = [](int source, int sourceSize, int size) {
    return size < sourceSize ? FirstShowing(source + 1, sourceSize, size) - 1 : FirstShowing(source, sourceSize, size);
  };
  const int left = first(box.left, ScreenWidth, Width());
  const int right = FirstShowing(box.left + box.width, ScreenWidth, Width());
  const int top = first(box.top, ScreenHeight, Height());
  const int bottom = FirstShowing(box.top + box.height, ScreenHeight, Height());
  return {left, top, right - left, bottom - top};
}

void PictureScale::Scale(const Surface& screen, const PixelBox& box, std::uint8_t* out) const {
  const bool reduceX = Width() < ScreenWidth, reduceY = Height() < ScreenHeight;
  for (int y = box.top; y < box.top + box.height; ++y) {
    const int y0 = edgeY_[y], y1 = reduceY ? edgeY_[y + 1] : y0 + 1;
    if (y > box.top && y0 == edgeY_[y - 1]) {
      // A row that shows the same screen row as the one above is a copy of it.
      std::copy(out - box.width, out, out);
    } else if (!reduceX && !reduceY) {
      const std::uint8_t* source = screen.Row(y0);
      for (int x = 0; x < box.width; ++x) out[x] = source[edgeX_[box.left + x]];
    } else {
      for (int x = 0; x < box.width; ++x) {
        const int x0 = edgeX_[box.left + x], x1 = reduceX ? edgeX_[box.left + x + 1] : x0 + 1;
        out[x] = Reduce(screen, x0, x1, y0, y1);
      }
    }
    out += box.width;
  }
}

}  // namespace platform
