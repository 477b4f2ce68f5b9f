// The pixel fade: x, y, colour from the generator in that order, the key test after every pixel.
#include "effects/fades/pixel_fade.h"

#include <gtest/gtest.h>

#include "support/effect_setup.h"
#include "support/trace_reading.h"

namespace {

using testing_support::Call;
using testing_support::EnterFromMenu;
using testing_support::TestPlatform;
using testing_support::TraceReader;
using testing_support::WaitingCodes;

struct PixelRun {
  const char* script;
  int pixels;
  // A std::string rather than a C string, since a two-code key leaves a zero byte first: "\0Q"
  // needs its explicit length of 2, or it would end before the Q.
  std::string leftWaiting;
  friend void PrintTo(const PixelRun& run, std::ostream* os) { *os << run.script; }
};

class PixelFadeKeys : public ::testing::TestWithParam<PixelRun> {};

// Replays the trace strictly in order, so an extra, missing or swapped call fails at the pixel
// where it happens. The pixels are collected on the way to be compared with the screen afterwards.
TEST_P(PixelFadeKeys, SetsOnePixelBetweenKeyTests) {
  TestPlatform test({.script = GetParam().script});
  EnterFromMenu(test);
  ASSERT_EQ(test.Run(PixelFade), std::nullopt);
  TraceReader trace(test.TraceLines());
  std::vector<std::tuple<int, int, int>> pixels;
  for (int pixel = 1; pixel <= GetParam().pixels; ++pixel) {
    SCOPED_TRACE("pixel " + std::to_string(pixel));
    const long long x = trace.NextRandom(800);
    const long long y = trace.NextRandom(600);
    const long long hue = trace.NextRandom(30);
    // A negative draw ends the test here, before it can become part of an expected call.
    ASSERT_GE(x, 0);
    ASSERT_GE(y, 0);
    ASSERT_GE(hue, 0) << trace.Peek();
    // The draw is an offset from colour 32: a draw of 5 must be painted as 37.
    ASSERT_EQ(trace.Next(), Call("PutPixel", {x, y, 32 + hue}));
    EXPECT_EQ(trace.Next(), pixel == GetParam().pixels ? "KeyPressed -> 1" : "KeyPressed -> 0");
    pixels.emplace_back(static_cast<int>(x), static_cast<int>(y), static_cast<int>(32 + hue));
  }
  EXPECT_TRUE(trace.AtEnd()) << trace.Peek();
  // The fade only tests for the key, so its codes must still be there for the next reader.
  EXPECT_EQ(WaitingCodes(test), GetParam().leftWaiting);
  // Later pixels win where two fall on the same place.
  for (auto it = pixels.rbegin(); it != pixels.rend(); ++it) {
    const auto& [x, y, color] = *it;
    // In reverse order, the range from rbegin to it holds just the pixels drawn after this one. It
    // is empty for the last pixel, which is therefore always checked.
    const bool coveredLater = std::any_of(pixels.rbegin(), it, [&](const auto& later) {
      return std::get<0>(later) == x && std::get<1>(later) == y;
    });
    if (!coveredLater) {
      EXPECT_EQ(test.Screen().At(x, y), color) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fades, PixelFadeKeys,
                         ::testing::Values(PixelRun{"q", 1, "q"},  // Already waiting: still exactly one pixel.
                                           PixelRun{"wait wait wait q", 3, "q"},
                                           PixelRun{"<PgDn>", 1, std::string("\0Q", 2)}));

}  // namespace
