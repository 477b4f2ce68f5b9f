// Keys between the fades and the sub-menu: the key that stops a pattern is the next choice, keys
// typed during a fixed run wait in order, a pattern that reads a key takes only one code.
#include <gtest/gtest.h>

#include "shell/fades_menu.h"
#include "support/test_platform.h"

namespace {

using testing_support::TestPlatform;

struct MenuRun {
  const char* script;
  // Each ReadKey of the run with the start of the call that follows it ("" when nothing does).
  std::vector<std::pair<std::string, std::string>> reads;
  friend void PrintTo(const MenuRun& run, std::ostream* os) { *os << run.script; }
};

class FadesMenuKeys : public ::testing::TestWithParam<MenuRun> {};

TEST_P(FadesMenuKeys, BecomeTheMenusNextChoicesInOrder) {
  TestPlatform test({.script = GetParam().script});
  test.OpenGraphics();
  ASSERT_EQ(test.Run(FadesMenu), std::nullopt);
  const std::vector<std::string> lines = test.TraceLines();
  std::vector<std::pair<std::string, std::string>> reads;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].starts_with("ReadKey")) continue;
    const std::string next = i + 1 < lines.size() ? lines[i + 1] : "";
    const std::string& expectedNext = reads.size() < GetParam().reads.size() ? GetParam().reads[reads.size()].second : "";
    reads.emplace_back(lines[i], next.substr(0, expectedNext.size()));
  }
  EXPECT_EQ(reads, GetParam().reads);
}

INSTANTIATE_TEST_SUITE_P(
    Fades, FadesMenuKeys,
    ::testing::Values(
        // B stops the colour fade and starts the gray fade; Q then leaves.
        MenuRun{"a wait b wait q", {{"ReadKey -> 97", "SetColor 32"}, {"ReadKey -> 98", "SetColor 16"}, {"ReadKey -> 113", ""}}},
        // A stops the colour fade and starts it again.
        MenuRun{"A wait a wait q", {{"ReadKey -> 65", "SetColor 32"}, {"ReadKey -> 97", "SetColor 32"}, {"ReadKey -> 113", ""}}},
        // The wipe reads nothing: x and q wait, in order, for the menu.
        MenuRun{"c x q", {{"ReadKey -> 99", "Randomize"}, {"ReadKey -> 120", "ClearViewPort"}, {"ReadKey -> 113", ""}}},
        // The weird wipe and the pixel fade leave their key for the menu.
        MenuRun{"d wait g wait q", {{"ReadKey -> 100", "ClearViewPort"}, {"ReadKey -> 103", "Random 800"}, {"ReadKey -> 113", ""}}},
        // The circle fade takes x at once; y is the menu's (no entry), then q.
        MenuRun{"e x y q",
                {{"ReadKey -> 101", "SetColor 32"}, {"ReadKey -> 120", "ClearViewPort"}, {"ReadKey -> 121", "ClearViewPort"},
                 {"ReadKey -> 113", ""}}},
        // F7 ends the gray circles with its 0; its scan code 65 chooses the colour fade.
        MenuRun{"f <F7> wait q",
                {{"ReadKey -> 102", "SetColor 16"}, {"ReadKey -> 0", "ClearViewPort"}, {"ReadKey -> 65", "SetColor 32"},
                 {"ReadKey -> 113", ""}}},
        // Page Down stops the pixel fade after one pixel; its 0 redraws, its 81 leaves.
        MenuRun{"g <PgDn>", {{"ReadKey -> 103", "Random 800"}, {"ReadKey -> 0", "ClearViewPort"}, {"ReadKey -> 81", ""}}}));

}  // namespace
