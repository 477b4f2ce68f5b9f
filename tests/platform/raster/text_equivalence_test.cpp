// The span-writing text against the plain loop over glyph pixels: the same pixels and the same
// count for random texts, sizes, justifications and positions, many of them past an edge.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>

#include "platform/raster/text.h"
#include "support/plain_raster.h"

namespace platform {
namespace {

using testing_support::PlainText;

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
    ASSERT_EQ(painted, PlainText(expected, state, px, py, text)) << "at " << px << "," << py << " size " << state.charSize;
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
        ASSERT_EQ(painted, PlainText(expected, state, px, py, "#@W")) << px << "," << py << " size " << size;
        ASSERT_EQ(std::memcmp(drawn.Data(), expected.Data(), drawn.Size()), 0) << px << "," << py << " size " << size;
      }
    }
  }
}

}  // namespace
}  // namespace platform
