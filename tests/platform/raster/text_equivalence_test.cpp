// The span-writing text against the plain loop over glyph pixels: the same pixels and the same
// count for random texts, sizes, justifications and positions, many of them past an edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>

#include "platform/raster/font8x8.h"
#include "platform/raster/text.h"

namespace platform {
namespace {

// Every lit glyph pixel as a size x size square, each screen pixel tested.
int ReferenceText(Surface& surface, const DrawingState& state, int x, int y, const std::string& text) {
  const TextBox box = PlaceText(state, x, y, text.size());
  if (box.left < 0 || text.empty()) return 0;
  const int scale = box.cellSize / 8;
  int painted = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph& glyph = GlyphFor(static_cast<unsigned char>(text[i]));
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        if ((glyph[row] & (0x80 >> column)) == 0) continue;
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) {
            const std::int64_t px = box.left + static_cast<std::int64_t>(i) * box.cellSize + column * scale + dx;
            const std::int64_t py = box.top + row * scale + dy;
            if (px < 0 || px >= ScreenWidth || py < 0 || py >= ScreenHeight) continue;
            surface.Set(static_cast<int>(px), static_cast<int>(py), state.color);
            ++painted;
          }
        }
      }
    }
  }
  return painted;
}

TEST(TextEquivalence, RandomTextsMatchThePlainLoop) {
  std::mt19937 random(41);
  std::uniform_int_distribution<int> x(-100, 900), y(-100, 700), size(0, MaxCharSize), length(1, 12), code(0, 255),
      justify(0, 2);
  for (int n = 0; n < 600; ++n) {
    DrawingState state;
    state.color = static_cast<std::uint8_t>(1 + n % 250);
    state.charSize = size(random);
    state.horizontal = static_cast<HorizontalJustify>(justify(random));
    state.vertical = static_cast<VerticalJustify>(justify(random));
    std::string text;
    for (int k = length(random); k > 0; --k) text.push_back(static_cast<char>(code(random)));
    const int px = x(random), py = y(random);
    Surface drawn, expected;
    const int painted = DrawText(drawn, state, px, py, text);
    ASSERT_EQ(painted, ReferenceText(expected, state, px, py, text)) << "at " << px << "," << py << " size " << state.charSize;
    ASSERT_EQ(std::memcmp(drawn.Data(), expected.Data(), drawn.Size()), 0)
        << "at " << px << "," << py << " size " << state.charSize;
  }
}

// Every left position across the right edge and every row across the top and bottom ones, at the
// sizes whose cells are drawn differently: where a cell is cut short.
TEST(TextEquivalence, CellsCutByTheEdgesMatchThePlainLoop) {
  for (int size : {0, 1, 2, 5}) {
    DrawingState state;
    state.charSize = size;
    state.color = 77;
    for (const auto& [x, y] : {std::pair{760, 300}, {0, -45}, {0, 560}}) {
      for (int shift = 0; shift < 44; ++shift) {
        const int px = x + (y == 300 ? shift : 0), py = y + (y == 300 ? 0 : shift);
        Surface drawn, expected;
        const int painted = DrawText(drawn, state, px, py, "#@W");
        ASSERT_EQ(painted, ReferenceText(expected, state, px, py, "#@W")) << px << "," << py << " size " << size;
        ASSERT_EQ(std::memcmp(drawn.Data(), expected.Data(), drawn.Size()), 0) << px << "," << py << " size " << size;
      }
    }
  }
}

}  // namespace
}  // namespace platform
