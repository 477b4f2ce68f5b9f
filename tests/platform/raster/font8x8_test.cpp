// The built-in font covers what the program writes, with glyphs that can be told apart.
#include "platform/raster/font8x8.h"

#include <gtest/gtest.h>

#include <map>

namespace platform {
namespace {

// Checks the font by counting set bits and comparing whole glyphs, without fixing the shape of any
// letter. A glyph is a sequence of row bytes with one bit per pixel, so a full cell counts 64 and
// a blank one 0.
int LitPixels(const Glyph& glyph) {
  int lit = 0;
  for (std::uint8_t row : glyph) lit += __builtin_popcount(row);
  return lit;
}

TEST(Font8x8, EveryPrintableCharacterButSpaceHasItsOwnGlyph) {
  std::map<Glyph, unsigned char> seen;
  for (unsigned char code = 33; code <= 126; ++code) {
    const Glyph& glyph = GlyphFor(code);
    EXPECT_GT(LitPixels(glyph), 0) << "character " << int(code);
    // When an equal glyph is already in the map, emplace inserts nothing and returns the earlier
    // entry, whose code the failure message then names.
    const auto [where, fresh] = seen.emplace(glyph, code);
    EXPECT_TRUE(fresh) << "character " << int(code) << " looks like " << int(where->second);
  }
  EXPECT_EQ(LitPixels(GlyphFor(' ')), 0);
}

TEST(Font8x8, SolidBlockIsTheWholeCellAndUnusedCodesAreBlank) {
  EXPECT_EQ(LitPixels(GlyphFor(SolidBlock)), 64);
  for (int code : {0, 7, 31, 127, 128, 218, 220, 255}) {
    EXPECT_EQ(LitPixels(GlyphFor(static_cast<unsigned char>(code))), 0) << code;
  }
}

TEST(Font8x8, LettersLeaveTheLastColumnClearSoNeighboursDoNotTouch) {
  // The range also takes in the punctuation between Z and a; of these only the underscore is
  // exempt.
  for (unsigned char code = 'A'; code <= 'z'; ++code) {
    if (code == '_') continue;
    for (std::uint8_t row : GlyphFor(code)) EXPECT_EQ(row & 1, 0) << "character " << code;
  }
}

}  // namespace
}  // namespace platform
