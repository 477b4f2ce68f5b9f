// Two passes over the box: one to find which indices the changed pixels use and what each way of
// sending would cost, one to replace the unchanged pixels and to record the changed ones as shown.
// Both image encoders cost about one unit per run of equal pixels along a row (sixel's repeats,
// deflate's matches), so the runs decide: scattered pixels added to a busy picture (the pixel
// fade) are cheap only with the rest transparent, and a busy picture cleared to a plain one (the
// menu after the fade) is cheap only opaque.
#include "platform/display/terminal/unchanged_pixels.h"

#include <array>

namespace platform {

int MarkUnchanged(std::uint8_t* pixels, const PixelBox& box, std::vector<std::uint8_t>& shown, int pictureWidth) {
  const auto shownRow = [&](int y) { return shown.data() + static_cast<std::size_t>(y) * pictureWidth + box.left; };
  constexpr int Unchanged = 256;  // Stands for the transparent index while it is not yet chosen.
  std::array<bool, 256> used{};
  std::size_t opaqueRuns = 0, transparentRuns = 0;
  const std::uint8_t* row = pixels;
  for (int y = box.top; y < box.top + box.height; ++y, row += box.width) {
    const std::uint8_t* before = shownRow(y);
    int lastOpaque = -1, lastTransparent = -1;
    for (int x = 0; x < box.width; ++x) {
      const int value = row[x] == before[x] ? Unchanged : row[x];
      opaqueRuns += row[x] != lastOpaque;
      transparentRuns += value != lastTransparent;
      lastOpaque = row[x];
      lastTransparent = value;
      if (value != Unchanged) used[row[x]] = true;
    }
  }
  int transparent = -1;
  if (transparentRuns < opaqueRuns) {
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
