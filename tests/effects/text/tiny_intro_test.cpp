// The tiny intro: flashes, the shrink from size 5 to 0, the spray on black pixels only, the key.
#include "effects/text/tiny_intro.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/graph.h"
#include "support/effect_setup.h"
#include "support/trace_reading.h"

namespace {

using testing_support::Call;
using testing_support::CallWithResult;
using testing_support::EnterFromMenu;
using testing_support::TestPlatform;
using testing_support::TextAt;
using testing_support::TextPixels;
using testing_support::TraceReader;
using testing_support::WaitingCodes;

const std::string Signature = TextAt(400, 300, "Dromb Productions");

// Reads the 21 flash passes: a random hue from 32..49 each, drawn at size 5, size 1 set after.
void ExpectFlashes(TraceReader& trace) {
  for (int pass = 0; pass < 21; ++pass) {
    SCOPED_TRACE("flash pass " + std::to_string(pass));
    ASSERT_EQ(trace.Next(), "ClearViewPort");
    const long long hue = trace.NextRandom(18);
    ASSERT_GE(hue, 0) << trace.Peek();
    EXPECT_EQ(trace.Next(), Call("SetColor", {32 + hue}));
    EXPECT_EQ(trace.Next(), "SetTextStyle 0 0 5");
    EXPECT_EQ(trace.Next(), Signature);
    EXPECT_EQ(trace.Next(), "Delay 10");
    EXPECT_EQ(trace.Next(), "SetTextStyle 0 0 1");
  }
}

// The black draw of each pass comes before the new size is set, so it is at the size in force:
// 1 (left by the flashes), then 5, 4, 3, 2, 1.
void ExpectShrink(TraceReader& trace) {
  for (int size = 5; size >= 0; --size) {
    SCOPED_TRACE("shrink to size " + std::to_string(size));
    EXPECT_EQ(trace.Next(), "SetColor 0");
    EXPECT_EQ(trace.Next(), Signature);
    EXPECT_EQ(trace.Next(), Call("SetTextStyle", {0, 0, size}));
    EXPECT_EQ(trace.Next(), "SetColor 4");
    EXPECT_EQ(trace.Next(), Signature);
    EXPECT_EQ(trace.Next(), "Delay 40");
  }
}

TEST(TinyIntro, FlashesShrinksSpraysOnBlackOnlyAndEndsWithOneKey) {
  TestPlatform test({.script = "x"});
  EnterFromMenu(test);
  ASSERT_EQ(test.Run(TinyIntro), std::nullopt);
  TraceReader trace(test.TraceLines());
  ExpectFlashes(trace);
  ExpectShrink(trace);

  // After the shrink only the red size-1 signature is lit; the spray is checked against that
  // picture plus the dots it has painted so far.
  std::map<std::pair<int, int>, int> picture;
  for (const auto& pixel : TextPixels(400, 300, "Dromb Productions")) picture[pixel] = 4;
  int dots = 0;
  for (int attempt = 1; attempt <= 3000; ++attempt) {
    SCOPED_TRACE("spray try " + std::to_string(attempt));
    const long long x = trace.NextRandom(800);
    const long long y = trace.NextRandom(600);  // x is always taken first.
    ASSERT_GE(x, 0);
    ASSERT_GE(y, 0) << trace.Peek();
    const auto point = std::make_pair(static_cast<int>(x), static_cast<int>(y));
    const auto lit = picture.find(point);
    const int shown = lit == picture.end() ? 0 : lit->second;
    ASSERT_EQ(trace.Next(), CallWithResult("GetPixel", {x, y}, shown));
    if (shown != 0) continue;  // A lit pixel: nothing painted, no colour taken.
    const long long hue = trace.NextRandom(40);
    ASSERT_GE(hue, 0) << trace.Peek();
    ASSERT_EQ(trace.Next(), Call("PutPixel", {x, y, 32 + hue}));
    picture[point] = static_cast<int>(32 + hue);
    ++dots;
  }
  EXPECT_EQ(trace.Next(), Signature);
  EXPECT_EQ(trace.Next(), "ReadKey -> 120");
  EXPECT_TRUE(trace.AtEnd()) << trace.Peek();
  EXPECT_GT(dots, 2500) << "most tries land on black";

  // The screen is exactly that picture: every larger red signature was painted black again.
  for (int y = 0; y < platform::ScreenHeight; ++y) {
    for (int x = 0; x < platform::ScreenWidth; ++x) {
      const auto lit = picture.find({x, y});
      ASSERT_EQ(test.Screen().At(x, y), lit == picture.end() ? 0 : lit->second) << x << "," << y;
    }
  }
}

struct WaitingKeys {
  const char* script;
  const char* codeRead;  // ReadKey line that ends the intro.
  std::string leftWaiting;
  friend void PrintTo(const WaitingKeys& keys, std::ostream* os) { *os << keys.script; }
};

class TinyIntroKeys : public ::testing::TestWithParam<WaitingKeys> {};

// Keys typed before the end are not looked at until the final read takes the first code.
TEST_P(TinyIntroKeys, TheFinalReadTakesOneCodeAndLeavesTheRest) {
  TestPlatform test({.script = GetParam().script});
  EnterFromMenu(test);
  test.Run(TinyIntro);
  const std::vector<std::string> lines = test.TraceLines();
  EXPECT_EQ(lines.back(), GetParam().codeRead);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.starts_with("ReadKey") || line.starts_with("KeyPressed"); }),
            1);
  EXPECT_EQ(WaitingCodes(test), GetParam().leftWaiting);
}

INSTANTIATE_TEST_SUITE_P(TinyIntro, TinyIntroKeys,
                         ::testing::Values(WaitingKeys{"x y", "ReadKey -> 120", "y"},
                                           WaitingKeys{"<F7>", "ReadKey -> 0", "A"},  // F7's scan code is 65.
                                           WaitingKeys{"wait z", "ReadKey -> 122", ""}));

}  // namespace
