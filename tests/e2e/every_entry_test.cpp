// The real binary, headless, through every entry of the main menu and of the fades sub-menu.
#include <gtest/gtest.h>

#include <fstream>

#include "support/demo_directory.h"
#include "support/png_reader.h"
#include "support/run_binary.h"
#include "support/test_platform.h"
#include "support/trace_reading.h"

namespace {

using testing_support::BinaryRun;
using testing_support::IndexedImage;
using testing_support::ReadIndexedPng;
using testing_support::RunDemo;

class EveryEntry : public testing_support::DemoDirectoryTest {
 protected:
  BinaryRun Run(const std::string& script, std::map<std::string, std::string> extra = {}) {
    extra["DROMB_VIDEO"] = "headless";
    extra["DROMB_SEED"] = "1";
    extra["DROMB_SCRIPT"] = script;
    return RunDemo(directory_, extra);
  }

  std::vector<long long> KeysRead(const std::filesystem::path& tracePath) {
    std::ifstream in(tracePath);
    std::vector<long long> codes;
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with("ReadKey")) codes.push_back(testing_support::Numbers(line).at(0));
    }
    return codes;
  }

};

TEST_F(EveryEntry, MainMenuRunsEachEffectAndEndsWithCode0) {
  const BinaryRun run =
      Run("a wait shot:intro.png x b wait shot:chart.png x c +2000 x e wait f wait shot:text.png x q",
          {{"DROMB_TRACE", "calls.txt"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  // Menu a, intro x, menu b, chart x, menu c, menu x (stopped the glow; no entry), menu e,
  // menu f, text movement x, menu q.
  EXPECT_EQ(KeysRead(directory_ / "calls.txt"),
            (std::vector<long long>{'a', 'x', 'b', 'x', 'c', 'x', 'e', 'f', 'x', 'q'}));

  // The intro's end: the red signature at size 1 in its box, dots in 32..71 elsewhere.
  const IndexedImage intro = ReadIndexedPng(directory_ / "intro.png");
  int red = 0;
  int dots = 0;
  for (int y = 0; y < intro.height; ++y) {
    for (int x = 0; x < intro.width; ++x) {
      const int color = intro.At(x, y);
      if (color == 4) {
        ASSERT_TRUE(x >= 333 && x <= 468 && y >= 296 && y <= 303) << x << "," << y;
        ++red;
      } else if (color != 0) {
        ASSERT_TRUE(color >= 32 && color <= 71) << color;
        ++dots;
      }
    }
  }
  EXPECT_GT(red, 100);
  EXPECT_GT(dots, 2500);
  EXPECT_LE(dots, 3000);

  // The chart: a label pixel, squares of rows 1, 3 and 5, colour number 256 showing as 0.
  const IndexedImage chart = ReadIndexedPng(directory_ / "chart.png");
  for (const auto& [x, y, color] : std::vector<std::tuple<int, int, int>>{
           {311, 40, 5}, {318, 47, 5}, {30, 85, 32}, {740, 115, 247}, {400, 55, 31}, {110, 130, 0}, {320, 40, 0}}) {
    EXPECT_EQ(chart.At(x, y), color) << x << "," << y;
  }
  bool whiteLabel = false;
  for (int x = 10; x < 170; ++x) whiteLabel = whiteLabel || chart.At(x, 23) == 15;
  EXPECT_TRUE(whiteLabel);

  // The finished text movement: each letter's colour in its cell, nothing off the two rows.
  const IndexedImage text = ReadIndexedPng(directory_ / "text.png");
  const auto cellHas = [&](int x, int y, int color) {
    for (int py = y - 4; py <= y + 3; ++py) {
      for (int px = x - 3; px <= x + 4; ++px) {
        if (text.At(px, py) == color) return true;
      }
    }
    return false;
  };
  const std::vector<int> upperX = {172, 180, 196, 204, 212, 220, 236, 244, 252, 260, 276, 284, 300, 308, 316, 324, 340};
  for (std::size_t i = 0; i < upperX.size(); ++i) EXPECT_TRUE(cellHas(upperX[i], 170, 33 + static_cast<int>(i))) << upperX[i];
  const std::vector<int> lowerX = {428, 420, 412, 404, 396, 388, 380, 372, 364, 356, 348, 332, 324, 316, 308, 300};
  for (std::size_t i = 0; i < lowerX.size(); ++i) EXPECT_TRUE(cellHas(lowerX[i], 470, 62 - 2 * static_cast<int>(i))) << lowerX[i];
  for (int y = 0; y < text.height; ++y) {
    if ((y >= 166 && y <= 173) || (y >= 466 && y <= 473)) continue;
    for (int x = 0; x < text.width; ++x) ASSERT_EQ(text.At(x, y), 0) << x << "," << y;
  }
}

TEST_F(EveryEntry, FadesMenuRunsEachPatternAndEndsWithCode0) {
  const BinaryRun run = Run("d a +3000 b +3000 c wait d +3000 e wait shot:circles.png x f wait x g +3000 q wait q");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  // The circle fade's rings along the horizontal radius, outside the negative radii near the centre.
  const IndexedImage circles = ReadIndexedPng(directory_ / "circles.png");
  for (int d = 44; d <= 399; ++d) {
    const int p = (500 - d) % 68;
    const int color = p < 34 ? 32 + p : 99 - p;
    ASSERT_EQ(circles.At(400 + d, 300), color) << "radius " << d;
    ASSERT_EQ(circles.At(400 - d, 300), color) << "radius " << d;
  }
}

}  // namespace
