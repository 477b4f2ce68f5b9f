// The changed area is the tight box around every differing pixel, and nothing when nothing differs.
#include "platform/raster/changed_area.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace platform {
namespace {

// Builds a patterned surface, copies it, alters the listed pixels in the copy and checks that
// comparing the two yields the expected box. Each case supplies the pixels and the box, and its
// label is what the test framework prints for the parameter.
struct ChangeCase {
  const char* what;
  std::vector<std::pair<int, int>> changed;  // Pixels given a new colour.
  // Left, top, width and height. Changes at (30,25), (10,20) and (22,23) span columns 10 to 30 and
  // rows 20 to 25, hence {10, 20, 21, 6}.
  ScreenBox box;
  friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.what; }
};

class ChangedAreas : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedAreas, AreTheTightBox) {
  Surface before;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) before.Set(x, y, static_cast<std::uint8_t>(x * 7 + y * 3));
  }
  Surface after = before;
  // Adding one modulo 256 gives a different value even at 255, which wraps to 0, so every listed
  // pixel really changes.
  for (const auto& [x, y] : GetParam().changed) after.Set(x, y, static_cast<std::uint8_t>(after.At(x, y) + 1));
  EXPECT_EQ(ChangedArea(before, after), GetParam().box);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangedAreas,
                         ::testing::Values(ChangeCase{"nothing", {}, {0, 0, 0, 0}},
                                           ChangeCase{"top left pixel", {{0, 0}}, {0, 0, 1, 1}},
                                           ChangeCase{"bottom right pixel", {{799, 599}}, {799, 599, 1, 1}},
                                           ChangeCase{"two corners span the screen", {{0, 599}, {799, 0}}, WholeScreen},
                                           ChangeCase{"left and right ends come from different rows",
                                                      {{30, 25}, {10, 20}, {22, 23}},
                                                      {10, 20, 21, 6}},
                                           ChangeCase{"a column", {{400, 100}, {400, 300}}, {400, 100, 1, 201}}));

}  // namespace
}  // namespace platform
