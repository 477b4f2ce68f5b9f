// The weird wipe: one turn's lines, the erase one side behind, the key test once a turn, and the
// turn colours on the screen, colour 0 in turn 225.
#include "effects/fades/weird_wipe.h"

#include <gtest/gtest.h>

#include "support/effect_setup.h"
#include "support/png_reader.h"
#include "support/trace_reading.h"

namespace {

using testing_support::Call;
using testing_support::EnterFromMenu;
using testing_support::IndexedImage;
using testing_support::ReadIndexedPng;
using testing_support::TestPlatform;
using testing_support::TraceReader;
using testing_support::WaitingCodes;

// The 2,400 points of one turn round the square (100, 0)-(700, 600), anticlockwise on the screen.
std::vector<std::pair<int, int>> Path() {
  std::vector<std::pair<int, int>> path;
  for (int y = 1; y <= 600; ++y) path.emplace_back(100, y);    // Left side, down.
  for (int x = 101; x <= 700; ++x) path.emplace_back(x, 600);  // Bottom, rightwards.
  for (int y = 599; y >= 0; --y) path.emplace_back(700, y);    // Right side, up.
  for (int x = 699; x >= 100; --x) path.emplace_back(x, 0);    // Top, leftwards.
  return path;
}

std::string LineTo(const std::pair<int, int>& point) { return Call("Line", {400, 300, point.first, point.second}); }

TEST(WeirdWipe, EachStepDrawsTheTurnColourAndErasesTheLineOneSideBehind) {
  TestPlatform test({.script = "wait wait q"});
  EnterFromMenu(test);
  ASSERT_EQ(test.Run(WeirdWipe), std::nullopt);
  const std::vector<std::pair<int, int>> path = Path();
  ASSERT_EQ(path.size(), 2400u);
  TraceReader trace(test.TraceLines());
  EXPECT_EQ(trace.Next(), "ClearViewPort");
  for (int turn = 1; turn <= 2; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    for (std::size_t step = 0; step < path.size(); ++step) {
      ASSERT_EQ(trace.Next(), Call("SetColor", {31 + turn})) << "step " << step;
      ASSERT_EQ(trace.Next(), LineTo(path[step])) << "step " << step;
      ASSERT_EQ(trace.Next(), "SetColor 0") << "step " << step;
      ASSERT_EQ(trace.Next(), LineTo(path[(step + 1800) % 2400])) << "step " << step;
    }
    EXPECT_EQ(trace.Next(), turn == 2 ? "KeyPressed -> 1" : "KeyPressed -> 0");
  }
  EXPECT_TRUE(trace.AtEnd()) << trace.Peek();
  EXPECT_EQ(WaitingCodes(test), "q");
}

// What a snapshot at the end of a turn holds: lines in the turn's colour only, nothing outside
// the square's columns 100..700, the centre erased.
void ExpectWedge(const IndexedImage& image, int color) {
  int lit = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const int shown = image.At(x, y);
      if (shown == 0) continue;
      ASSERT_EQ(shown, color) << x << "," << y;
      ASSERT_TRUE(x >= 100 && x <= 700) << x << "," << y;
      ++lit;
    }
  }
  EXPECT_EQ(image.At(400, 300), 0);
  if (color != 0) {
    EXPECT_GT(lit, 10000) << "the wedge of lines to the top side";
    EXPECT_EQ(image.At(400, 10), color) << "a pixel well inside the wedge";
  } else {
    EXPECT_EQ(lit, 0);
  }
}

// The turn colour starts at 32 and rises by one a turn; the screen gets its low 8 bits.
TEST(WeirdWipe, TurnColoursRiseByOneAndTurn225DrawsInColour0) {
  const std::filesystem::path directory = testing_support::MakeTempDirectory();
  const struct {
    int turn;
    int color;
  } shots[] = {{1, 32}, {2, 33}, {224, 255}, {225, 0}, {226, 1}};
  std::string script;
  int turnsScripted = 0;
  for (const auto& shot : shots) {
    for (; turnsScripted < shot.turn; ++turnsScripted) script += " wait";  // One wait per key test.
    script += " shot:" + (directory / ("turn-" + std::to_string(shot.turn) + ".png")).string();
  }
  script += " q";
  {
    TestPlatform test({.script = script, .trace = false});
    EnterFromMenu(test);
    ASSERT_EQ(test.Run(WeirdWipe), std::nullopt);
    EXPECT_EQ(test.State().color, 0) << "the last line of a turn is an erase line";
    EXPECT_EQ(WaitingCodes(test), "q");
  }
  for (const auto& shot : shots) {
    SCOPED_TRACE("turn " + std::to_string(shot.turn));
    ExpectWedge(ReadIndexedPng(directory / ("turn-" + std::to_string(shot.turn) + ".png")), shot.color);
  }
  std::filesystem::remove_all(directory);
}

}  // namespace
