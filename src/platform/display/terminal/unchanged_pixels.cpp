// Two passes over the box: one to find which indices the changed pixels use, one to replace the
// unchanged pixels and to record the changed ones as shown.
#include "platform/display/terminal/unchanged_pixels.h"

#include <array>

namespace platform {

int MarkUnchanged(std::uint8_t* pixels, const PixelBox& box, std::vector<std::uint8_t>& shown, int pictureWidth) {
  const auto shownRow = [&](int y) { return shown.data() + static_cast<std::size_t>(y) * pictureWidth + box.left; };
  std::array<bool, 256> used{};
  std::size_t changed = 0;
  const std::uint8_t* row = pixels;
  for (int y = box.top; y < box.top + box.height; ++y, row += box.width) {
    const std::uint8_t* before = shownRow(y);
    for (int x = 0; x < box.width; ++x) {
      if (row[x] == before[x]) continue;
      used[row[x]] = true;
      ++changed;
    }
  }
  int transparent = -1;
  if (changed * 2 <= static_cast<std::size_t>(box.width) * box.height) {
    for (int index = 0; index < 256 && transparent < 0; ++index) {
      if (!used[index]) transparent = index;
    }
  }
  std::uint8_t* edit = pixels;
  for (int y = box.top; y < box.top + box.height; ++y, edit += box.width) {
    std::uint8_t* before = shownRow(y);
    for (int x = 0; x < box.width; ++x) {
      if (edit[x] != before[x]) before[x] = edit[x];
      else if (transparent >= 0) edit[x] = static_cast<std::uint8_t>(transparent);
    }
  }
  return transparent;
}

}  // namespace platform
