// The default palette: the standard colours, the grey ramp, the hue ramps, the black tail.
#include "platform/raster/palette.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Checks DefaultPalette() in two ways: a table of chosen colours, where each Entry becomes a test
// of its own, and a walk along the grey ramp that checks its order. The table pins exact values;
// the walk covers the greys between them.
struct Entry {
  int index;
  Rgb rgb;
  // GoogleTest finds this friend through its argument type and names the case by its index instead
  // of dumping bytes.
  friend void PrintTo(const Entry& e, std::ostream* os) { *os << "colour " << e.index; }
};

class DefaultPaletteEntries : public ::testing::TestWithParam<Entry> {};

TEST_P(DefaultPaletteEntries, HasTheStandardValue) {
  EXPECT_EQ(DefaultPalette()[GetParam().index], GetParam().rgb) << "colour " << GetParam().index;
}

INSTANTIATE_TEST_SUITE_P(
    Landmarks, DefaultPaletteEntries,
    ::testing::Values(Entry{0, {0, 0, 0}}, Entry{1, {0, 0, 170}}, Entry{4, {170, 0, 0}}, Entry{6, {170, 85, 0}},
                      Entry{7, {170, 170, 170}}, Entry{8, {85, 85, 85}}, Entry{12, {255, 85, 85}},
                      Entry{14, {255, 255, 85}}, Entry{15, {255, 255, 255}}, Entry{16, {0, 0, 0}},
                      Entry{20, {57, 57, 57}}, Entry{31, {255, 255, 255}}, Entry{32, {0, 0, 255}},
                      Entry{36, {255, 0, 255}}, Entry{40, {255, 0, 0}}, Entry{42, {255, 125, 0}},
                      Entry{44, {255, 255, 0}}, Entry{48, {0, 255, 0}}, Entry{52, {0, 255, 255}},
                      Entry{55, {0, 65, 255}}, Entry{56, {125, 125, 255}}, Entry{80, {182, 182, 255}},
                      Entry{104, {0, 0, 113}}, Entry{176, {0, 0, 65}}, Entry{247, {45, 49, 65}},
                      Entry{248, {0, 0, 0}}, Entry{255, {0, 0, 0}}));

TEST(DefaultPalette, GreyRampRisesFromBlackToWhite) {
  // Stops at 30 because each pass also reads entry i + 1. Entry 31 is therefore not checked for
  // equal channels here, but the table pins it to white.
  for (int i = 16; i < 31; ++i) {
    const Rgb a = DefaultPalette()[i];
    const Rgb b = DefaultPalette()[i + 1];
    EXPECT_EQ(a.r, a.g);
    EXPECT_EQ(a.g, a.b);
    EXPECT_LT(a.r, b.r) << "colour " << i;
  }
}

}  // namespace
}  // namespace platform
