// Finds the changed rows with memcmp, then narrows the columns only within them.
#include "platform/raster/changed_area.h"

#include <algorithm>
#include <cstring>

namespace platform {

ScreenBox ChangedArea(const Surface& before, const Surface& after) {
  auto rowDiffers = [&](int y) { return std::memcmp(before.Row(y), after.Row(y), ScreenWidth) != 0; };
  int top = 0;
  while (top < ScreenHeight && !rowDiffers(top)) ++top;
  // Equal screens end here, so below this line row top is known to differ.
  if (top == ScreenHeight) return {};
  // Needs no lower bound: the scan stops at row top at the latest.
  int bottom = ScreenHeight - 1;
  while (!rowDiffers(bottom)) --bottom;
  int left = ScreenWidth;
  int right = -1;
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* a = before.Row(y);
    const std::uint8_t* b = after.Row(y);
    // Only columns left of the best so far can widen the box: once left is 40, later rows compare
    // just 0 to 39.
    for (int x = 0; x < left; ++x) {
      if (a[x] != b[x]) {
        left = x;
        break;
      }
    }
    for (int x = ScreenWidth - 1; x > right; --x) {
      if (a[x] != b[x]) {
        right = x;
        break;
      }
    }
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

ScreenBox Merge(const ScreenBox& a, const ScreenBox& b) {
  // An empty box may sit at 0, 0 and would drag the union to that corner.
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const int left = std::min(a.left, b.left);
  const int top = std::min(a.top, b.top);
  // Right and bottom are exclusive here, so no + 1 below: columns 2-4 and 10-13 give 14 - 2 = 12.
  const int right = std::max(a.left + a.width, b.left + b.width);
  const int bottom = std::max(a.top + a.height, b.top + b.height);
  return {left, top, right - left, bottom - top};
}

}  // namespace platform
