// Picture pixel x shows screen column floor(x * 800 / width): every column is shown, and whole
// factors repeat each one exactly the same number of times.
#include "platform/display/terminal/picture_scale.h"

#include <algorithm>

namespace platform {
namespace {

// The first picture pixel that shows screen pixel `source` or one after it.
int FirstShowing(int source, int sourceSize, int size) {
  return static_cast<int>((static_cast<long long>(source) * size + sourceSize - 1) / sourceSize);
}

}  // namespace

PictureScale::PictureScale(int width, int height) : sourceX_(std::max(width, 1)), sourceY_(std::max(height, 1)) {
  for (int x = 0; x < Width(); ++x) sourceX_[x] = static_cast<int>(static_cast<long long>(x) * ScreenWidth / Width());
  for (int y = 0; y < Height(); ++y) sourceY_[y] = static_cast<int>(static_cast<long long>(y) * ScreenHeight / Height());
}

PixelBox PictureScale::Covering(const ScreenBox& box) const {
  if (box.Empty()) return {};
  const int left = FirstShowing(box.left, ScreenWidth, Width());
  const int right = FirstShowing(box.left + box.width, ScreenWidth, Width());
  const int top = FirstShowing(box.top, ScreenHeight, Height());
  const int bottom = FirstShowing(box.top + box.height, ScreenHeight, Height());
  return {left, top, right - left, bottom - top};
}

void PictureScale::Scale(const Surface& screen, const PixelBox& box, std::uint8_t* out) const {
  for (int y = box.top; y < box.top + box.height; ++y) {
    const std::uint8_t* source = screen.Row(sourceY_[y]);
    // A row that shows the same screen row as the one above is a copy of it.
    if (y > box.top && sourceY_[y] == sourceY_[y - 1]) {
      std::copy(out - box.width, out, out);
    } else {
      for (int x = 0; x < box.width; ++x) out[x] = source[sourceX_[box.left + x]];
    }
    out += box.width;
  }
}

}  // namespace platform
