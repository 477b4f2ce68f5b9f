// Text placement by justification and size, the left-edge rule, glyph-only painting, clipping.
#include "platform/raster/text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/plain_raster.h"

namespace platform {
namespace {

// Tests text in two stages: PlaceText turns an anchor point, justification and size into the box
// of the text, and DrawText paints the glyph pixels of that box and returns how many it set.
// Placement is checked against a table of PlacementCase values, painting against PlainText or
// against counts worked out for the solid block \xDB. Since that glyph fills its cell, its count
// is simply visible columns times visible rows.
struct PlacementCase {
  HorizontalJustify horizontal;
  VerticalJustify vertical;
  int charSize;
  int x, y;
  std::string text;
  int left, top;
  friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << "\"" << c.text << "\" size " << c.charSize; }
};

class TextPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(TextPlacement, BoxFollowsJustificationAndSize) {
  const PlacementCase& c = GetParam();
  DrawingState state;
  state.horizontal = c.horizontal;
  state.vertical = c.vertical;
  state.charSize = c.charSize;
  const TextBox box = PlaceText(state, c.x, c.y, c.text.size());
  EXPECT_EQ(box.left, c.left);
  EXPECT_EQ(box.top, c.top);
  // Size 0 gives the same 8-pixel cell as size 1.
  EXPECT_EQ(box.cellSize, 8 * (c.charSize == 0 ? 1 : c.charSize));
}

using H = HorizontalJustify;
using V = VerticalJustify;
// Centring horizontally adds one pixel, centring vertically does not: 17 characters at size 5 are
// 680 wide, so left is 400 - 340 + 1 = 61, while top is 300 - 20 = 280. Right and bottom subtract
// the full extent: "ab" at size 2 gives 100 - 32 = 68 and 100 - 16 = 84.
INSTANTIATE_TEST_SUITE_P(
    Justifications, TextPlacement,
    ::testing::Values(
        PlacementCase{H::Left, V::Top, 1, 10, 20, "SVGA 256 color chart", 10, 20},
        PlacementCase{H::Center, V::Center, 1, 400, 140, "Choose:", 373, 136},  // 400 - 56/2 + 1
        PlacementCase{H::Center, V::Center, 5, 400, 300, "Dromb Productions", 61, 280},
        PlacementCase{H::Center, V::Center, 4, 400, 300, "Dromb Productions", 129, 284},
        PlacementCase{H::Center, V::Center, 0, 400, 300, "Dromb Productions", 333, 296},
        PlacementCase{H::Center, V::Center, 1, 400, 300, "Dromb Productions", 333, 296},
        PlacementCase{H::Center, V::Center, 2, 400, 300, "The End", 345, 292},
        PlacementCase{H::Right, V::Bottom, 2, 100, 100, "ab", 68, 84},
        PlacementCase{H::Right, V::Top, 1, 100, 50, "abc", 76, 50},
        PlacementCase{H::Left, V::Center, 3, 5, 50, "x", 5, 38},
        PlacementCase{H::Center, V::Bottom, 1, 10, 10, "x", 7, 2}));

// Fills the screen with a marker colour, draws, and checks every pixel of the screen.
// On a screen of another colour: the glyph pixels change, nothing else does.
void ExpectOnlyGlyphPixels(const DrawingState& state, int x, int y, const std::string& text) {
  Surface drawn, expected;
  // The marker differs from both 0 and the text colour 9 used below, so a cell background painted
  // over would show up.
  drawn.Fill(7);
  expected.Fill(7);
  DrawText(drawn, state, x, y, text);
  testing_support::PlainText(expected, state, x, y, text);
  for (int py = 0; py < ScreenHeight; ++py) {
    for (int px = 0; px < ScreenWidth; ++px) {
      // A fatal assertion returns at the first wrong pixel instead of reporting thousands. It
      // leaves this helper only, so the caller still goes on to its next size.
      ASSERT_EQ(drawn.At(px, py), expected.At(px, py)) << "pixel " << px << "," << py;
    }
  }
}

TEST(DrawText, PaintsExactlyTheGlyphPixelsAtEverySize) {
  DrawingState state;
  state.color = 9;
  state.horizontal = HorizontalJustify::Center;
  state.vertical = VerticalJustify::Center;
  for (int size : {0, 1, 2, 5}) {
    state.charSize = size;
    ExpectOnlyGlyphPixels(state, 400, 300, "Ag?\xDB");
  }
}

TEST(DrawText, SizeZeroPaintsTheSamePixelsAsSizeOne) {
  DrawingState state;
  state.horizontal = HorizontalJustify::Center;
  state.vertical = VerticalJustify::Center;
  Surface one, zero;
  state.charSize = 1;
  DrawText(one, state, 400, 300, "Dromb Productions");
  state.charSize = 0;
  DrawText(zero, state, 400, 300, "Dromb Productions");
  EXPECT_EQ(0, std::memcmp(one.Data(), zero.Data(), one.Size()));
}

TEST(DrawText, TextWhoseLeftEdgeIsBelowZeroIsNotDrawnAtAll) {
  DrawingState state;
  state.horizontal = HorizontalJustify::Center;
  state.vertical = VerticalJustify::Center;
  // The 8-pixel cell starts at x - 4 + 1, so these give left edges of -3, -2 and -1. Unlike the
  // other edges, this one drops the text instead of cutting it.
  for (int x : {0, 1, 2}) {
    Surface surface;
    EXPECT_EQ(DrawText(surface, state, x, 470, "\xDB"), 0) << "x = " << x;
  }
  Surface surface;
  // Here the left edge is exactly 0, the first position that is drawn, and the whole cell of 8 * 8
  // pixels appears.
  EXPECT_EQ(DrawText(surface, state, 3, 470, "\xDB"), 64);
  EXPECT_EQ(surface.At(0, 466), state.color);
  EXPECT_EQ(surface.At(7, 473), state.color);
  EXPECT_EQ(surface.At(8, 470), 0);
}

TEST(DrawText, ClipsAtTheRightTopAndBottomEdges) {
  DrawingState state;
  state.color = 5;
  state.horizontal = HorizontalJustify::Center;
  state.vertical = VerticalJustify::Center;
  struct Case {
    int x, y, painted;
  };
  // The block's cell is x-3..x+4, y-4..y+3.
  for (const Case& c : {Case{797, 300, 6 * 8}, Case{100, 1, 8 * 5}, Case{100, 598, 8 * 6}, Case{799, 599, 4 * 5},
                        Case{800, 300, 3 * 8}, Case{804, 300, 0}}) {
    Surface surface;
    EXPECT_EQ(DrawText(surface, state, c.x, c.y, "\xDB"), c.painted) << c.x << "," << c.y;
  }
}

TEST(DrawText, SolidBlockFillsItsWholeCell) {
  DrawingState state;
  // Justification is left at its default, which must put the top left corner of the cell at the
  // given point for the ranges below to hold.
  state.color = 200;
  Surface surface;
  DrawText(surface, state, 30, 85, "\xDB");
  for (int y = 85; y < 93; ++y) {
    for (int x = 30; x < 38; ++x) EXPECT_EQ(surface.At(x, y), 200);
  }
  EXPECT_EQ(surface.At(38, 85), 0);
  EXPECT_EQ(surface.At(30, 93), 0);
}

}  // namespace
}  // namespace platform
